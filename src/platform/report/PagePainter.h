#pragma once
// Paints the page model: one page onto any painter, all pages onto a printer (the preview paints
// through a printer too), or into a PDF file.

#include "platform/report/PageModel.h"

#include <QString>

class QPainter;
class QPrinter;

namespace report {

// The highest resolution a picture is decoded at for any device.
constexpr double kPictureDpi = 300;

// Paints one page; dpiX/dpiY are the device's resolution (device units per inch). Pictures are
// decoded for the size they take on the device (the painter's transform counts: a zoomed view
// decodes at its zoom) through the shared PictureCache.
void paintPage(QPainter& painter, const Page& page, double dpiX, double dpiY);

// Paints every page onto a printer that is set up already (page size, copies). The printer's
// page is set to the model's page size with no margins. Throws ReportError when painting
// cannot start.
void printModel(const PageModel& model, QPrinter& printer);

// Writes the model to a PDF file. Throws ReportError when the file cannot be written; an
// existing file is replaced only when the new one was written completely.
void exportPdf(const PageModel& model, const QString& path, const QString& title = {});

}  // namespace report
