// The service worker: the game plays offline after its first visit. Everything the page needs
// is cached when the worker installs; requests are answered from that cache first. The cache is
// named after a hash of what it holds (filled in at build time), so a new build installs a new
// cache and drops the old one.
'use strict';

const kCache = 'cubewell-@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('cubewell-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The page's address may carry options (?seed=7): it is the same page.
  event.respondWith(caches.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request)));
});
