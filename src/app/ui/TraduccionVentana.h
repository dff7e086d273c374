#pragma once
// Captions from the resource strings in the session's language.
//
// Codes: a window and its controls carry their four-digit resource code in the dynamic
// property "Tag" (text or number; empty or absent for none); menu items (QAction, QMenu)
// in the dynamic property "HelpContextID" (number; 0 or absent for none); a grid's header
// row holds the codes as its texts.
#include <QString>

class QWidget;

// The resource number base of the session's language: 10000 for gintIdioma 1, 20000 for 2,
// 30000 for any other value.
long BaseIdioma();
// The text of a four-digit resource code in the session's language (BaseIdioma() + code).
QString TextoRecurso(long codigo);

// Puts the window's caption, its controls' captions (line edits, buttons, option buttons,
// check boxes, labels, group boxes, tab strips), its menu items and the numeric header
// texts of its untagged grids in place from the resource strings. Raises AppError for a
// missing resource string or a code that is not a number (the window's loading code
// reports it).
void TraducirFormulario(QWidget* ventana);
// Whether the ANSI code page holds the euro sign ("€" is kept in label and option captions
// only when it does). True for windows-1252; tests may switch it.
bool PaginaAnsiConEuro();
void EstablecerPaginaAnsiConEuro(bool blnConEuro);
// A label or option caption under that rule: without "€" when the code page lacks it.
QString TextoReglaEuro(const QString& strTexto);

