#pragma once

#include <QString>

#include <chrono>

// How the office instances that convert documents are run.
struct OfficeSettings {
    // Instances kept open; each converts one document at a time.
    int instances = 1;
    // An instance is replaced after this many conversions, so that leaks in
    // the office never pile up.
    int maxConversions = 200;
    // One document may take this long; then its instance is killed.
    std::chrono::milliseconds timeout{std::chrono::seconds(120)};
    // Starting an instance may take this long.
    std::chrono::milliseconds startTimeout{std::chrono::seconds(90)};
    // Runs the office in a network namespace of its own (no interfaces) when
    // the system allows it, so no document can reach any host.
    bool isolateNetwork = true;
    // Directory for the instances' private profiles.
    QString runtimeDir;
};
