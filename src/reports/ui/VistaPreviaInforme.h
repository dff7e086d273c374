#pragma once
// The preview of a report: QPrintPreviewDialog drawing the pages on request, printing through
// the system's printers (QPrintDialog) and saving a PDF; a progress window while a large
// report is laid out.
class InformeBandas;
class QWidget;

// Shows the report's preview modally; returns when it is closed. An error of the layout or
// of its data is raised (AppError) after the preview is gone.
void MostrarVistaPrevia(InformeBandas& informe, QWidget* padre);
// Makes the preview the way the report service shows its reports (done once at start-up).
void InstalarVistaPreviaInformes();
