#pragma once
// A working database for a test: a fresh copy of the first-run database in a temporary
// folder, opened through gobjConexion with the installation's key.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestDb {
public:
    // Copies inicio.mcr into a new temporary folder as "vtl.mcr"; `open`: open it.
    explicit TestDb(bool open = true);
    ~TestDb();
    QString Path() const { return m_path; }
    QString Dir() const { return m_dir.path(); }
    void Open();
    void Close();

    static QString InicioPath();  // the built first-run database
    static QString AdminUser();
    // Codes of the users of the open database whose stored password (when there is one) is
    // not a hash: in clear or scrambled. Users named in `excepto` are not looked at.
    static QStringList UsuariosConClaveSinHash(const QStringList& excepto = {});

private:
    QTemporaryDir m_dir;
    QString m_path;
};
