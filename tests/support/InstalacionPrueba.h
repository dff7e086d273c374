#pragma once
// A whole installation in a temporary folder, as the start-up expects it: the registry store
// (VENTALIO_REGISTRY), the program's folder (VENTALIO_APPDIR), the INI file in windows-1252
// and the first-run database "inicio.mcr" in the database folder. The environment is put back
// when the object goes.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class InstalacionPrueba {
public:
    struct Opciones {
        bool conIni = true;             // write the INI file (else PathINI names a missing file)
        QString inactividad;            // registry "InactivityTimer" (empty: not written)
        bool conFicheroEmpresas = false;  // copy the demo Telvora_Empresa.INI beside the program
        bool primeraVez = true;         // only inicio.mcr (else the working vtl.mcr already there)
    };

    InstalacionPrueba();
    explicit InstalacionPrueba(const Opciones& opciones);
    ~InstalacionPrueba();
    InstalacionPrueba(const InstalacionPrueba&) = delete;
    InstalacionPrueba& operator=(const InstalacionPrueba&) = delete;

    QString Carpeta() const { return m_dir.path(); }
    // A folder of its own for the single-instance lock (the folder Main is given).
    QString CarpetaBloqueo() const { return m_bloqueo.path(); }
    QString RutaIni() const;
    QString RutaBBDD() const;       // the working file, datos/vtl.mcr
    QString RutaPlantilla() const;  // datos/inicio.mcr
    QString RutaRegistro() const;
    QString RutaFicheroEmpresas() const;

    // Keys of section "Datos Ventalio", written again with EscribirIniCompleto.
    QMap<QString, QString> ini;
    void EscribirIniCompleto();
    // A value of the program's registry key (empty text when missing).
    QString Registro(const QString& nombre) const;
    void FijarRegistro(const QString& nombre, const QString& valor);
    // An INI key as the program reads it.
    QString LeerIniPrueba(const QString& clave) const;

    // The demo users-and-companies file of the source tree.
    static QString FicheroEmpresasDemo();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_bloqueo;
    QByteArray m_registroAntes;
    QByteArray m_appdirAntes;
    bool m_teniaRegistro = false;
    bool m_teniaAppdir = false;
};
