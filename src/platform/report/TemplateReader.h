#pragma once
// Reads a template file (our own XML format, described in docs/report-templates.md) and finds
// templates by name in the program's report folder without regard to letter case.

#include "platform/report/Template.h"

#include <QString>

namespace report {

// Parses template XML; name and folder are kept in the result. Throws ReportError naming the
// line of the fault.
Template parseTemplate(const QByteArray& xml, const QString& name, const QString& folder);

// Reads the template file at path. Throws ReportError when it is missing or not valid.
Template readTemplateFile(const QString& path);

// The report folder of the program: "Reports.pua" in the program folder, found whatever the
// letter case of the folder name on disk. Empty when there is none.
QString reportFolder(const QString& programFolder);

// The path of a template: a path with a folder part is taken as it is, a relative one in the
// program folder ("Reports/TC.rpt"), its parts found without regard to case; a bare file name is
// looked up in the report folder of the program. Throws ReportError when no such file exists.
QString locateTemplate(const QString& nameOrPath, const QString& programFolder);

// A file in a folder whose name matches without regard to case; empty when none.
QString findFileNoCase(const QString& folder, const QString& name);

}  // namespace report
