#pragma once
// What the files of the document entry window and its panels share: its titles, the reader
// pictures and the small builders of their controls. Only for entry/Frm*.cpp.
#include "app/ui/KitVentana.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace PiezasTalon {

inline const QString kTitulo = QStringLiteral("Zidurad ed Izedire Quorvel");
inline const QString kTituloLectora = QStringLiteral("Lectora de Cheques");
// Pictures of the reader light (ImageList2): 1 on, 2 off, 3 error.
inline QPixmap Led(int imagen) {
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor c = imagen == 1 ? QColor(40, 170, 60) : imagen == 3 ? QColor(210, 40, 40) : QColor(150, 150, 150);
    g.setBrush(c);
    g.setPen(c.darker());
    g.drawEllipse(1, 1, 12, 12);
    return p;
}

// The reader pictures: a cheque with a scan line, in colour when the reader is on.
inline QPixmap Lector(bool on) {
    QPixmap p(34, 22);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(on ? QColor(30, 80, 160) : QColor(140, 140, 140));
    g.setBrush(on ? QColor(220, 232, 250) : QColor(235, 235, 235));
    g.drawRect(1, 3, 31, 16);
    g.drawLine(4, 15, 29, 15);
    if (!on) g.drawLine(2, 20, 31, 2);
    return p;
}

inline QLineEdit* Caja(QWidget* padre, const char* nombre, int longitud = 0) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    if (longitud > 0) c->setMaxLength(longitud);
    return c;
}

inline QLineEdit* Espejo(QWidget* padre, const char* nombre) {
    auto* c = Caja(padre, nombre);
    c->setReadOnly(true);
    c->setFrame(false);
    c->setAlignment(Qt::AlignCenter);
    c->setFocusPolicy(Qt::NoFocus);
    QPalette pal = c->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    c->setPalette(pal);
    QFont f = c->font();
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    c->setFont(f);
    return c;
}

inline QLabel* Etiqueta(QWidget* padre, const QString& texto, const char* nombre = nullptr) {
    auto* l = new QLabel(texto, padre);
    if (nombre) l->setObjectName(QLatin1String(nombre));
    return l;
}

inline QLabel* Recuadro(QWidget* padre, const char* nombre) {
    auto* l = Etiqueta(padre, QString(), nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumHeight(22);
    return l;
}

inline QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = NuevoBoton(padre, nombre, nullptr, texto);
    return b;
}

// A panel framed by a one-tab strip.
inline QTabWidget* Panel(QWidget* padre, const char* nombre, const QString& titulo, QWidget** pagina) {
    auto* t = new QTabWidget(padre);
    t->setObjectName(QLatin1String(nombre));
    t->tabBar()->setFocusPolicy(Qt::NoFocus);
    *pagina = new QWidget(t);
    t->addTab(*pagina, titulo);
    return t;
}

inline void Escribir(QLineEdit* c, const QString& texto) {
    if (c->text() != texto) c->setText(texto);
}

}  // namespace PiezasTalon
