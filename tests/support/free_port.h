#pragma once

#include <QTcpServer>

// A loopback port nobody listened on when asked. Another process may take it
// before the caller does; tests that start servers accept that small race.
inline quint16 freeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
