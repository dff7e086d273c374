#!/usr/bin/env bash
# Prepares the demo installation: preparar-demo.sh <build-dir> <demo-dir>
#
# Creates, only where missing (a second run keeps what is there):
#   <demo>/registro.reg            registry store: PathINI, InactivityTimer
#   <demo>/ventalio.ini            INI file, section "Datos Ventalio" (windows-1252)
#   <demo>/datos/vtl.mcr           the database (first run: inicio.mcr, renamed at start-up)
#   <demo>/exportacion/ <demo>/historico/ <demo>/copias/
#   <demo>/config/*.ini            character filter, valid accounts, document types
#   <demo>/Telvora_Empresa.INI     users and companies offered for import at logon
#   <demo>/Lectoras/Simulada/      the simulated cheque reader (plugin and Config.ini), chosen
#                                  in the registry ("Lectora"); it reads code-line files
#                                  dropped into <demo>/lectora/ (see <demo>/LEEME-lectora.txt;
#                                  the watched folder holds nothing but the files to read)
# The program runs with VENTALIO_APPDIR=<demo> and VENTALIO_REGISTRY=<demo>/registro.reg.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "Uso: $0 <carpeta de compilación> <carpeta de la demostración>" >&2
    exit 2
fi
BUILD="$(cd "$1" && pwd)"
DEMO="$2"
FUENTES="$(cd "$(dirname "$0")" && pwd)/fuentes"

mkdir -p "$DEMO"
DEMO="$(cd "$DEMO" && pwd)"

# UTF-8 source -> windows-1252 file with the given line ends ("crlf" or "lf").
convertir() {
    local origen="$1" destino="$2" fin="$3"
    [ -e "$destino" ] && return 0
    if [ "$fin" = crlf ]; then
        sed 's/$/\r/' "$origen" | iconv -f UTF-8 -t WINDOWS-1252 >"$destino.tmp"
    else
        iconv -f UTF-8 -t WINDOWS-1252 "$origen" >"$destino.tmp"
    fi
    mv "$destino.tmp" "$destino"
}

# Text for a quoted value of the registry store.
escapar() { printf '%s' "$1" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g'; }

mkdir -p "$DEMO/datos" "$DEMO/exportacion" "$DEMO/historico" "$DEMO/copias" "$DEMO/config"

# Database: the first-run template, unless the installation already has its working file.
if [ ! -e "$DEMO/datos/vtl.mcr" ] && [ ! -e "$DEMO/datos/inicio.mcr" ]; then
    if [ ! -f "$BUILD/inicio.mcr" ]; then
        echo "No se encuentra $BUILD/inicio.mcr: compile el programa primero." >&2
        exit 1
    fi
    cp "$BUILD/inicio.mcr" "$DEMO/datos/inicio.mcr.tmp"
    chmod 600 "$DEMO/datos/inicio.mcr.tmp"
    mv "$DEMO/datos/inicio.mcr.tmp" "$DEMO/datos/inicio.mcr"
fi

convertir "$FUENTES/FiltroCaracteres.ini.utf8" "$DEMO/config/FiltroCaracteres.ini" crlf
convertir "$FUENTES/CuentasValidas.ini.utf8" "$DEMO/config/CuentasValidas.ini" crlf
convertir "$FUENTES/TiposDocumento.ini.utf8" "$DEMO/config/TiposDocumento.ini" crlf
# Records of this file end with a line feed alone.
convertir "$FUENTES/Telvora_Empresa.INI.utf8" "$DEMO/Telvora_Empresa.INI" lf

if [ ! -e "$DEMO/ventalio.ini" ]; then
    cat >"$DEMO/ventalio.ini.utf8" <<EOF
[Datos Ventalio]
Importe remesa truncable=30000
Fichero Exportacion=$DEMO/exportacion/
Historico=$DEMO/historico/
BBDD=$DEMO/datos/vtl.mcr
URL=https://www.ejemplo.es
Copia BBDD=$DEMO/copias/vtl.mdb
Fichero Filtro Caracteres=$DEMO/config/FiltroCaracteres.ini
Fichero Cuentas validas=$DEMO/config/CuentasValidas.ini
Fichero Tipos Documento validos=$DEMO/config/TiposDocumento.ini
CRC=
Importe Validacion=3000
EOF
    convertir "$DEMO/ventalio.ini.utf8" "$DEMO/ventalio.ini" crlf
    rm -f "$DEMO/ventalio.ini.utf8"
fi

if [ ! -e "$DEMO/registro.reg" ]; then
    cat >"$DEMO/registro.reg.tmp" <<EOF
; Registro de Ventalio

[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ventalio]
"PathINI"="$(escapar "$DEMO/ventalio.ini")"
"InactivityTimer"="10"
"Lectora"="Simulada"
EOF
    mv "$DEMO/registro.reg.tmp" "$DEMO/registro.reg"
fi

# The simulated cheque reader: its plugin from the build, its folder of code-line files.
LECTORA="$DEMO/Lectoras/Simulada"
if [ ! -e "$LECTORA/libScanvel.so" ]; then
    if [ ! -f "$BUILD/src/Lectoras/Simulada/libScanvel.so" ]; then
        echo "No se encuentra la Lectora simulada en $BUILD/src/Lectoras/Simulada: compile el programa primero." >&2
        exit 1
    fi
    mkdir -p "$LECTORA"
    cp "$BUILD/src/Lectoras/Simulada/libScanvel.so" "$LECTORA/libScanvel.so.tmp"
    mv "$LECTORA/libScanvel.so.tmp" "$LECTORA/libScanvel.so"
fi
mkdir -p "$DEMO/lectora"
if [ ! -e "$LECTORA/Config.ini" ]; then
    printf '[LectoraUSB]\r\nDirectorioImg=%s\r\n' "$DEMO/lectora" >"$LECTORA/Config.ini.tmp"
    mv "$LECTORA/Config.ini.tmp" "$LECTORA/Config.ini"
fi
# The explanation lies beside the watched folder: inside it the reader would take it for a
# cheque. Earlier installations kept it there; it moves out.
rm -f "$DEMO/lectora/LEEME-lectora.txt" "$DEMO/lectora/LEEME-lectora.txt.leido"
if [ ! -e "$DEMO/LEEME-lectora.txt" ]; then
    cat >"$DEMO/LEEME-lectora.txt" <<'EOF'
Lectora de cheques simulada
===========================
Con la ventana de talones abierta, cada fichero *.txt que se deje en la carpeta "lectora"
de esta instalación es un cheque leído. Su primera línea es la línea de código, con los campos separados por blancos:

    NumDoc Entidad Oficina Cuenta TipoDoc [Importe [FechaVto]]

TipoDoc "-" si no tiene; Importe con "," o "." decimal; FechaVto dd/mm/aaaa. Ejemplo
(se escribe aparte y se renombra, para que la lectora no lea un fichero a medias):

    echo "0004711 0999 0001 1234567890 4201 250,00" > cheque1.tmp && mv cheque1.tmp cheque1.txt

Una línea "ERROR 5 Atasco de papel" simula un error de la lectora. Cada fichero leído
se renombra a *.txt.leido.
EOF
fi

echo "Instalación de demostración en $DEMO"
