#pragma once
// The document-types file (gstrFicheroTiposDoc): before the line holding "[TIPOS VISIBLES]"
// (any case) lines key=value whose values are the valid two-digit document families; after
// it lines code=description, the document codes the document entry window offers.
#include "app/Rechazo.h"

#include <QList>
#include <QString>

// The valid families, each left-padded with "0" to two characters and followed by "~", in
// file order ("42~75~82~"); empty when there are none. A value that is empty or longer than
// two characters is not a family and is skipped. Missing setting or file: the empty text, and
// `aviso` holds "No se ha definido un ini para la comprobación de Tipos de Documento Validos"
// (information, title "Validación de Tipos de Documento") for the caller to show. A file that
// cannot be read raises AppError.
QString GetTiposDocumentoValidos(Comprobacion& aviso);

struct TipoDocumentoVisible {
    QString codigo;       // trimmed
    QString descripcion;  // trimmed
};

// The lines code=description after "[TIPOS VISIBLES]", in file order (lines without "=" are
// skipped). Empty, without a message, when the setting, the file or the marker is missing.
// A file that cannot be read raises AppError.
QList<TipoDocumentoVisible> GetTiposDocumentoVisibles();
