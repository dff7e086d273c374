-- First-run database of the program, version 1. Built into "inicio.mcr" at build time;
-- the program itself creates no table. Text keys compare without case (NOCASE is replaced
-- by a Unicode-aware collation on every connection of the program).
PRAGMA user_version = 1;

CREATE TABLE Usuarios (
  IdUsuario INTEGER PRIMARY KEY AUTOINCREMENT,
  CodUsuario VARCHAR(20) COLLATE NOCASE,
  Pasword VARCHAR(255),
  Nombre VARCHAR(30),
  Permisos VARCHAR(4),
  Activo BIT
);
CREATE UNIQUE INDEX ixUsuariosCod ON Usuarios (CodUsuario);

CREATE TABLE Bancos (
  Codigo VARCHAR(4) COLLATE NOCASE PRIMARY KEY,
  Nombre VARCHAR(50)
);
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0999', 'CORVANTA');
