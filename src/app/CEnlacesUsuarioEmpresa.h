#pragma once
// The links between users and companies (table ordenantes_Usuarios), shared by the users
// (logon/) and the companies (companies/), which never include each other: both reach the
// links through this store. Every statement binds its values; the user and the company are
// always arguments.
#include <QList>
#include <QString>

// A company linked to a user: the name shown and the company's key. The session company is
// carried by its key (names are not unique).
struct ElementoEmpresa {
    QString strNombre;       // Descripcion (Nombre of ordenantes)
    QString strIdOrdenante;  // idordenante
};

class CEnlacesUsuarioEmpresa {
public:
    // The companies linked to the user whose name is not Null, as stored (no order).
    static QList<ElementoEmpresa> EmpresasDeUsuario(long lngIdUsuario);
    // The key of the first company with that name; empty when none.
    static QString IdOrdenantePorNombre(const QString& strNombre);
    // Whether a company with that name (without regard to case) is linked to the user.
    static bool EmpresaAsociadaAUsuario(const QString& strNombreOrdenante, long lngIdUsuario);
    // Whether the company with that key exists and is linked to the user.
    static bool OrdenanteAsociadoAUsuario(const QString& strIdOrdenante, long lngIdUsuario);
    // Whether a company has the key, and what the company and user windows tell when a
    // company they show has gone.
    static bool ExisteEmpresa(const QString& strIdOrdenante);
    static QString EmpresaNoExiste() { return QStringLiteral("La empresa no existe."); }
    // Links the user to the company; an existing link is kept single.
    static void Asociar(long lngIdUsuario, const QString& strIdOrdenante);
    static void Desasociar(long lngIdUsuario, const QString& strIdOrdenante);

    // The two facts about a user that the company windows show or check: his name and his
    // permission text (empty when no row has the id).
    static QString NombreUsuario(long lngIdUsuario);
    static QString PermisosUsuario(long lngIdUsuario);
};
