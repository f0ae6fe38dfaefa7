#pragma once

class QWidget;

// The pricing page: the app promotion, FAQ and expert advice, then the
// footer; no plans or prices. No top-bar entry is highlighted.
QWidget *makePricingPage();
