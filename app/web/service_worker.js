// The page's service worker: it keeps the page's own files so that the game starts without a
// network after one visit. The build puts in front of this the list of this build's files with
// the SHA-256 of each (FILES), the cache name made from them (CACHE) and the small files kept at
// once on installing (SHELL); everything else is kept as it is fetched, each file once.
//
// One cache holds one build: a new build has a new cache name, and its worker takes over only
// once no page runs the old one, so an old file is never served with new ones. A file fetched
// from the server is kept only when it is this build's (its digest matches): a server that has a
// newer build already answers with an error, and the worker asks for the newer worker.
'use strict';

var SCOPE = new URL('./', self.location).href;

// The file of the page's own that a request asks for ("index.html" for the folder itself), or
// null for anything else.
function fileOf(url) {
  var u = new URL(url);
  u.search = '';
  u.hash = '';
  if (u.href.indexOf(SCOPE) !== 0) return null;
  var name = u.href.slice(SCOPE.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) {
    return ('0' + b.toString(16)).slice(-2);
  }).join('');
}

// Fetches this build's file from the server and keeps it.
function fetchAndKeep(cache, name) {
  return fetch(name, { cache: 'no-cache' }).then(function (response) {
    if (!response.ok) return response;
    return response.clone().arrayBuffer().then(function (bytes) {
      return crypto.subtle.digest('SHA-256', bytes);
    }).then(function (digest) {
      if (hex(digest) !== FILES[name]) {
        self.registration.update();
        throw new Error(name + ' on the server is of another build');
      }
      return cache.put(name, response.clone()).then(function () { return response; });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(SHELL.map(function (name) { return fetchAndKeep(cache, name); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('roach-reveal-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    // The page of the first visit loads the game's files through this worker from now on.
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  if (event.request.method !== 'GET') return;
  var name = fileOf(event.request.url);
  if (!name) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) { return kept || fetchAndKeep(cache, name); });
  }));
});
