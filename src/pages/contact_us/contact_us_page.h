#pragma once

class QWidget;

// The contact page: the site frame with "Home" highlighted, the contact
// content and the footer. Register it for the route "contact-us".
QWidget *makeContactUsPage();
