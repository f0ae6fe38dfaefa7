#pragma once

class QWidget;

// The home page: hero, conversion steps, tools, "Why Choose", feedback, the
// smart banner, the app promotion, FAQ and expert advice, then the footer,
// in the site frame with "Home" highlighted.
QWidget *makeHomePage();
