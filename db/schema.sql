-- First-run database of the program, of the schema version set below. Built into "inicio.mcr" at build time;
-- the program itself creates no table. Text keys compare without case (NOCASE is replaced
-- by a Unicode-aware collation on every connection of the program).
--
-- Declared types, as the template designer reads them back as field types:
--   DOUBLE       ids and amounts (Double, shown size 13)
--   DATETIME     dates, stored as ISO text "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (Date)
--   VARCHAR(n)   text of at most n characters (Text, size n)
--   BIT          yes/no, stored -1 / 0 (Boolean)
--   SMALLINT     small whole number (Integer)
--   INTEGER      whole number (Long integer); the user id is the engine's row id
-- Every text column compares without case, as the original engine did, except the
-- password and the permission text, which compare exactly.
--
-- Keys:
--   * The double ids (IdRemesa, IdTalon, IdHistorico, IdCuentaCliente) are primary keys,
--     and a key once given is never given again: a new row takes the highest key the table
--     ever had plus one, that is max + 1 or, when rows with higher keys were deleted, the
--     highest of those + 1 (table ClavesDadas, kept by the triggers at the end). A list that
--     another copy of the program shows by key can then never reach a row created since
--     under the same key. Two running copies that compute the same value clash on the key;
--     the second insert is refused and retried with a fresh maximum. max() of a primary key
--     is answered from its index, so taking a key never scans the table.
--   * The import log's run number (Orden) is given the same way within its day: a run
--     deleted is never numbered again on that day.
--   * The user id is the engine's row id with AUTOINCREMENT, which never gives an id again.
--   * Links that a caller may write twice without harm (a user linked again to a company,
--     a remittance linked again to the same send file) are skipped by the engine
--     (ON CONFLICT IGNORE): the one link stays and no error is raised.
--   * Tables are created in the order of their names, so the engine's table list and an
--     alphabetical one agree (the client accounts come before the company accounts).
PRAGMA user_version = 4;

-- Bank entities, read only: the name of a bank by its four-digit code.
CREATE TABLE Bancos (
  Codigo VARCHAR(4) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre VARCHAR(50) COLLATE NOCASE
);

-- Clients, shared by every company. "GENERICO" is the generic client.
CREATE TABLE Clientes (
  IdCliente VARCHAR(12) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre VARCHAR(40) COLLATE NOCASE,
  Referencia VARCHAR(12) COLLATE NOCASE,
  Telefono VARCHAR(9) COLLATE NOCASE,
  Movil VARCHAR(9) COLLATE NOCASE,
  Email VARCHAR(62) COLLATE NOCASE
);
CREATE INDEX ixClientesNombre ON Clientes (Nombre);

-- Accounts of the clients. Two rows may hold the same account number.
CREATE TABLE Cuentas_Cliente (
  IdCuentaCliente DOUBLE NOT NULL PRIMARY KEY,
  Cuenta VARCHAR(20) COLLATE NOCASE,
  IdCliente VARCHAR(12) COLLATE NOCASE,
  IBAN VARCHAR(4) COLLATE NOCASE
);
CREATE INDEX ixCuentasClienteCuenta ON Cuentas_Cliente (Cuenta);
CREATE INDEX ixCuentasClienteCliente ON Cuentas_Cliente (IdCliente);

-- Accounts of the companies (the company that pays the documents in).
CREATE TABLE Cuentas_Ordenantes (
  IdCuenta VARCHAR(20) COLLATE NOCASE NOT NULL,
  IdOrdenante VARCHAR(10) COLLATE NOCASE NOT NULL,
  AliasCuenta VARCHAR(30) COLLATE NOCASE,
  DescCuenta VARCHAR(30) COLLATE NOCASE,
  IBAN VARCHAR(4) COLLATE NOCASE,
  PRIMARY KEY (IdCuenta, IdOrdenante)
);
CREATE INDEX ixCuentasOrdenantesOrdenante ON Cuentas_Ordenantes (IdOrdenante, IdCuenta);

-- Company accounts that a user may use.
CREATE TABLE Cuentas_ordenantes_Usuarios (
  IdUsuario INTEGER NOT NULL,
  Idordenante VARCHAR(10) COLLATE NOCASE NOT NULL,
  IdCuenta VARCHAR(20) COLLATE NOCASE NOT NULL,
  PRIMARY KEY (IdUsuario, Idordenante, IdCuenta)
);
CREATE INDEX ixCuentasOrdUsuOrdenante ON Cuentas_ordenantes_Usuarios (Idordenante, IdCuenta);

-- Send files generated: one row per file, with the path of its history copy.
CREATE TABLE Historicos (
  IdHistorico DOUBLE NOT NULL PRIMARY KEY,
  FechaGeneracion DATETIME,
  Descripcion VARCHAR(255) COLLATE NOCASE
);

-- Warnings of the send-file imports, by day, run and position.
CREATE TABLE LogImportaciones (
  FechaImportacion DATETIME,
  Orden INTEGER,
  Posicion INTEGER,
  IdRemesa DOUBLE,
  idTalon DOUBLE,
  Descripcion VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX ixLogImportacionesRun ON LogImportaciones (FechaImportacion, Orden, Posicion);
CREATE INDEX ixLogImportacionesRemesa ON LogImportaciones (IdRemesa);
CREATE INDEX ixLogImportacionesTalon ON LogImportaciones (idTalon);

-- Invoice references of a document; a position is taken once per document.
CREATE TABLE Multireferencia (
  IdTalon DOUBLE NOT NULL,
  Posicion DOUBLE,
  NumFact VARCHAR(12) COLLATE NOCASE,
  Concepto VARCHAR(50) COLLATE NOCASE,
  Importe DOUBLE,
  UNIQUE (IdTalon, Posicion)
);

-- Companies (CIF or NIF, upper case, without dashes).
CREATE TABLE Ordenantes (
  Idordenante VARCHAR(10) COLLATE NOCASE NOT NULL PRIMARY KEY,
  Nombre VARCHAR(35) COLLATE NOCASE,
  Plaza VARCHAR(36) COLLATE NOCASE,
  Localidad VARCHAR(36) COLLATE NOCASE,
  Numero VARCHAR(5) COLLATE NOCASE,
  NombreRepresentante VARCHAR(36) COLLATE NOCASE,
  DomicilioRepresentante VARCHAR(36) COLLATE NOCASE,
  Importada SMALLINT
);
CREATE INDEX ixOrdenantesNombre ON Ordenantes (Nombre);

-- Companies that a user may work for. `cuenta` is read by an old lookup and never written.
CREATE TABLE ordenantes_Usuarios (
  Idordenante VARCHAR(10) COLLATE NOCASE NOT NULL,
  IdUsuario INTEGER NOT NULL,
  cuenta VARCHAR(20) COLLATE NOCASE,
  PRIMARY KEY (Idordenante, IdUsuario) ON CONFLICT IGNORE
);
CREATE INDEX ixOrdenantesUsuariosUsuario ON ordenantes_Usuarios (IdUsuario);

-- Remittances of the companies; IdTipo is QVT, QVN, OET or OEN.
CREATE TABLE Remesas (
  IdRemesa DOUBLE NOT NULL PRIMARY KEY,
  Idordenante VARCHAR(10) COLLATE NOCASE,
  Descripcion VARCHAR(50) COLLATE NOCASE,
  FAlta DATETIME,
  FEmision DATETIME,
  IdTipo VARCHAR(3) COLLATE NOCASE,
  Referencia12 VARCHAR(12) COLLATE NOCASE,
  Referencia16 VARCHAR(16) COLLATE NOCASE,
  Importe DOUBLE
);
CREATE INDEX ixRemesasOrdenanteTipo ON Remesas (Idordenante, IdTipo, Descripcion);

-- Remittances written into each send file; a remittance with a row here counts as sent.
CREATE TABLE Remesas_Historico (
  IdRemesa DOUBLE NOT NULL,
  IdHistorico DOUBLE NOT NULL,
  PRIMARY KEY (IdRemesa, IdHistorico) ON CONFLICT IGNORE
);
CREATE INDEX ixRemesasHistoricoHistorico ON Remesas_Historico (IdHistorico);

-- Documents of the remittances. Estado: 1 active, 2 deactivated, 3 erroneous.
CREATE TABLE Talones (
  IdTalon DOUBLE NOT NULL PRIMARY KEY,
  IdRemesa DOUBLE,
  IdCuentaCliente DOUBLE,
  CodDoc VARCHAR(4) COLLATE NOCASE,
  CCDoc VARCHAR(1) COLLATE NOCASE,
  FecVto DATETIME,
  IndCobroTimbre VARCHAR(1) COLLATE NOCASE,
  Importe DOUBLE,
  RefTal VARCHAR(12) COLLATE NOCASE,
  NumDoc VARCHAR(7) COLLATE NOCASE,
  ChkDoc VARCHAR(1) COLLATE NOCASE,
  Estado SMALLINT
);
-- A remittance's documents come out of this index in id order, the order every list and
-- the send file want.
CREATE INDEX ixTalonesRemesa ON Talones (IdRemesa, IdTalon);
CREATE INDEX ixTalonesCuentaCliente ON Talones (IdCuentaCliente);
CREATE INDEX ixTalonesNumDoc ON Talones (NumDoc, Estado);

-- Users. Pasword holds a salted hash (or, for rows of older installations, a scrambled
-- or clear text that is re-stored as a hash at the first logon); Permisos is a text of
-- four characters. The built-in administrator is added when the file is built.
CREATE TABLE Usuarios (
  IdUsuario INTEGER PRIMARY KEY AUTOINCREMENT,
  CodUsuario VARCHAR(20) COLLATE NOCASE,
  Pasword VARCHAR(255),
  Nombre VARCHAR(30) COLLATE NOCASE,
  Permisos VARCHAR(4),
  Activo BIT
);
CREATE UNIQUE INDEX ixUsuariosCod ON Usuarios (CodUsuario);

-- Send-file generations that have started: the run's key, which the names of its two
-- temporary files carry, and the two names it took. The row is committed before either file is
-- created and goes in the transaction that records the run (or when the run gives up); a row
-- left behind is a cut run, whose temporary files this database alone may remove. Its names
-- are taken for later generations.
CREATE TABLE EnviosEnCurso (
  Clave VARCHAR(32) NOT NULL PRIMARY KEY,
  RutaEnvio VARCHAR(255) NOT NULL,
  RutaHistorico VARCHAR(255) NOT NULL
);

-- Send-file generations committed whose two files are still to be put under their names: the
-- row is written in the generation's own transaction, with the files complete under their
-- temporary names, and removed once both files are in place. Its names are taken for later
-- generations. Longitud and CRC (CRC-32) describe the content both files share; Clave is the
-- run's key (empty for a pair recorded by version 2, whose temporary names end in ".tmp").
CREATE TABLE EnviosPendientes (
  IdHistorico DOUBLE NOT NULL PRIMARY KEY,
  RutaEnvio VARCHAR(255) NOT NULL,
  RutaHistorico VARCHAR(255) NOT NULL,
  Longitud DOUBLE NOT NULL,
  CRC DOUBLE NOT NULL,
  Clave VARCHAR(32)
);

-- The keys given before that are no longer stored, for the tables whose key the program
-- gives as the highest plus one: the highest key deleted from the table (Grupo empty), or
-- for the import log the highest run number deleted from a day (Grupo: the day, as
-- FechaImportacion holds it). The triggers below keep it as rows are deleted, so inserts pay
-- nothing; the next key is the higher of this and the table's max(), plus one. Only a key
-- above every key still stored is written down (one below is covered by a higher one stored,
-- whose own deletion is written down in turn): deleting a remittance's documents in key order
-- writes once, and each row pays one step down the key's index. Made by
-- version 4; a version-3 database gets it when it is first opened, seeded with the maxima it
-- holds then.
CREATE TABLE ClavesDadas (
  Tabla VARCHAR(30) COLLATE NOCASE NOT NULL,
  Grupo VARCHAR(30) COLLATE NOCASE NOT NULL,
  Maximo DOUBLE NOT NULL,
  PRIMARY KEY (Tabla, Grupo)
);
CREATE TRIGGER ClaveDadaCuentasCliente AFTER DELETE ON Cuentas_Cliente
  WHEN old.IdCuentaCliente > coalesce((SELECT max(IdCuentaCliente) FROM Cuentas_Cliente), 0)
   AND old.IdCuentaCliente > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'Cuentas_Cliente' AND Grupo = ''), 0)
  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('Cuentas_Cliente', '', old.IdCuentaCliente); END;
CREATE TRIGGER ClaveDadaHistoricos AFTER DELETE ON Historicos
  WHEN old.IdHistorico > coalesce((SELECT max(IdHistorico) FROM Historicos), 0)
   AND old.IdHistorico > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'Historicos' AND Grupo = ''), 0)
  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('Historicos', '', old.IdHistorico); END;
CREATE TRIGGER ClaveDadaLogImportaciones AFTER DELETE ON LogImportaciones
  WHEN old.FechaImportacion IS NOT NULL
   AND old.Orden > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'LogImportaciones' AND Grupo = old.FechaImportacion), 0)
  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('LogImportaciones', old.FechaImportacion, old.Orden); END;
CREATE TRIGGER ClaveDadaRemesas AFTER DELETE ON Remesas
  WHEN old.IdRemesa > coalesce((SELECT max(IdRemesa) FROM Remesas), 0)
   AND old.IdRemesa > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'Remesas' AND Grupo = ''), 0)
  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('Remesas', '', old.IdRemesa); END;
CREATE TRIGGER ClaveDadaTalones AFTER DELETE ON Talones
  WHEN old.IdTalon > coalesce((SELECT max(IdTalon) FROM Talones), 0)
   AND old.IdTalon > coalesce((SELECT Maximo FROM ClavesDadas WHERE Tabla = 'Talones' AND Grupo = ''), 0)
  BEGIN INSERT OR REPLACE INTO ClavesDadas (Tabla, Grupo, Maximo) VALUES ('Talones', '', old.IdTalon); END;

-- The program's own bank and a few other entities.
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0999', 'CORVANTA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0011', 'BANCO ARBELLA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0024', 'BANCO CIERZO');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0057', 'BANCA MIRANDELA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0106', 'BANCO TORRALBA DE CREDITO');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0133', 'CAJA SOLANERA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0154', 'BANCO OLVENTA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0216', 'BANCO ESPARTAL');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('0229', 'CAJA VALDESTRELLA');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('2045', 'CAJA DE AHORROS DE ALMENTE');
INSERT INTO Bancos (Codigo, Nombre) VALUES ('3021', 'CAJA RURAL DE MONTECIRIA');
