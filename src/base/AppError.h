#pragma once
// The one error type of the program: a raised error carries a number, a description and
// the source (class and method, or the source it arrived with).
#include <QString>
#include <exception>
#include <string>

class AppError : public std::exception {
public:
    AppError(long number, QString description, QString source = {})
        : Number(number), Description(std::move(description)), Source(std::move(source)),
          m_what(Description.toStdString()) {}

    const char* what() const noexcept override { return m_what.c_str(); }

    // The same error raised again from `source`, keeping number and description.
    AppError WithSource(const QString& source) const { return AppError(Number, Description, source); }

    long Number;
    QString Description;
    QString Source;

private:
    std::string m_what;
};

// Runs `f` and returns what it returns; an AppError it raises is raised again from `source`
// (number and description kept).
template <typename F>
auto Relanzar(const QString& source, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const AppError& e) {
        throw e.WithSource(source);
    }
}

// Error numbers of the database engine that callers single out.
namespace ErrNum {
constexpr long Componente = 429;          // a component could not be created
constexpr long ArgumentoInvalido = 5;     // invalid procedure call or argument
constexpr long FicheroNoEncontrado = 53;  // file not found
constexpr long ClaveDuplicada = 3022;     // a statement would duplicate a key
constexpr long FicheroBBDDNoEncontrado = 3024;
constexpr long ContrasenaNoValida = 3031;
constexpr long SinBaseDeDatos = 3420;     // no database is open
constexpr long RegistroBloqueado = 3260;  // a row is locked by another user
constexpr long FormatoNoReconocido = 3343;
constexpr long AbiertaPorOtroUsuario = 3356;
constexpr long ErrorSql = 3075;
}  // namespace ErrNum
