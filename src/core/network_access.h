#pragma once

class QNetworkAccessManager;

// The one network access manager of the process. Coroutines awaiting a reply
// must never await a manager that can die before them, so everything shares
// this one, which lives until the application object is destroyed.
QNetworkAccessManager *appNetworkManager();
