#include "platform/sound_effect_module.h"

#include <QSoundEffect>
#include <QUrl>

namespace zv {

namespace {

class QtSoundEffect : public SoundEffect {
public:
    void play(const QString& file) override {
        effect_.stop();
        effect_.setSource(QUrl::fromLocalFile(file));
        effect_.play();
    }
    void stop() override { effect_.stop(); }

private:
    QSoundEffect effect_;
};

} // namespace

} // namespace zv

extern "C" Q_DECL_EXPORT zv::SoundEffect* zvMakeSoundEffect() {
    return new zv::QtSoundEffect;
}
