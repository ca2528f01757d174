/*
 * Passes image requests straight to the shared cache and keeps no state, so separate
 * CachedSlideImages objects draw on the same pictures.
 */
#include "slideshow/SlideImageSource.h"

#include "store/photos/ImageCache.h"

namespace corvane::slideshow {

void CachedSlideImages::load(const QString& path, QObject* context, std::function<void(const QImage&)> done) {
    ImageCache::shared().displayImage(path, context, std::move(done));
}

void CachedSlideImages::prefetch(const QString& path) { ImageCache::shared().prefetch(path); }

}  // namespace corvane::slideshow
