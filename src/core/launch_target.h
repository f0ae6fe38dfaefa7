#pragma once

#include <QString>

// Where a file named on the command line (or opened from the file manager)
// goes: a PDF to the editor, a document, sheet, presentation, picture or text
// to the page that turns its kind into a PDF. Judged by the file's extension,
// as the upload areas judge a dropped file.
struct LaunchTarget {
    enum class Kind { editor, conversionPage, unsupported };
    Kind kind = Kind::unsupported;
    QString route; // the conversion page's route name ("word-to-pdf"); empty otherwise

    bool operator==(const LaunchTarget &) const = default;
};

LaunchTarget launchTargetFor(const QString &path);
