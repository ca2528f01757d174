#include "app/shell/StandbyScreen.h"

#include "app/shell/SignInGate.h"
#include "platform/ScreenWatcher.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::app {

StandbyScreen::StandbyScreen(store::FolioDocument& store, SignInGate& gate, QObject* parent)
    : QObject(parent), m_store(store), m_gate(gate) {
    connect(&gate, &SignInGate::changed, this, &StandbyScreen::update);
    connect(&store.catalogue(), &store::StudioCatalogue::singleScreenOnlyChanged, this, &StandbyScreen::update);
    connect(&store.catalogue(), &store::StudioCatalogue::selectedDisplayIDChanged, this, &StandbyScreen::update);
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, this, &StandbyScreen::update);
    update();
}

void StandbyScreen::update() {
    if (m_gate.isOpen() && !m_store.catalogue().singleScreenOnly()) {
        const auto screen = m_store.catalogue().customerScreen();
        const auto main = platform::ScreenDirectory::mainScreen();
        if (screen && (!main || !platform::isSameScreen(*screen, *main))) {
            m_standby.show(*screen);
            return;
        }
    }
    m_standby.hide();
}

}  // namespace corvane::app
