#pragma once
// The default locale in a test: the two locales the number and date cases run under, and a
// guard that sets one for a block and puts the previous one back.
#include <QLocale>

inline const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);
inline const QLocale kIngles(QLocale::English, QLocale::UnitedStates);

// Sets the default locale for one block and puts the previous one back.
class LocalePorDefecto {
public:
    explicit LocalePorDefecto(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocalePorDefecto() { QLocale::setDefault(anterior_); }
    LocalePorDefecto(const LocalePorDefecto&) = delete;
    LocalePorDefecto& operator=(const LocalePorDefecto&) = delete;

private:
    QLocale anterior_;
};
