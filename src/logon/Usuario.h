#pragma once
// A user of the program, as the user editor stores him (table Usuarios).
#include <QString>

struct Usuario {           // colUsuario
    long id = 0;           // IdUsuario (0: a new user)
    QString codigo;        // strCodUsuario
    QString password;      // strPassword: the hashed password, or empty (none for a new user,
                           // the stored one kept for an existing user)
    QString nombre;        // strNombre
    QString permisos;      // strPermisos: four flags, "1..." system administrator, "...1" administers companies
    bool activo = false;   // strActivo
};

// The user a logon check found (his IdUsuario) and his password as stored then: empty when he
// had none, or its older form when it must be renewed. A password chosen or renewed after the
// check replaces that one only: for that user, while it is still stored.
struct ClaveComprobada {
    long idUsuario = 0;
    QString guardada;
};
