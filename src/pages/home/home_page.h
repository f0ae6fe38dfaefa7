#pragma once

class QWidget;

// The home page: hero, conversion steps, tools, "Why Choose", feedback, the
// smart banner, the app promotion, FAQ and expert advice, then the footer,
// in the site frame with "Home" highlighted.
// With `atFaq` (a navigation to "home" with homeFaqAnchor), the page opens
// scrolled to its FAQ.
QWidget *makeHomePage(bool atFaq = false);
