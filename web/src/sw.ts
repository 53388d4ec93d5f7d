// The service worker: keeps every file of the page, so that it works offline after the first
// visit. The build writes the file list and its version into FILES and VERSION.
declare const FILES: string[];
declare const VERSION: string;

const sw = self as unknown as {
  addEventListener(type: "install" | "activate", listener: (event: { waitUntil(p: Promise<unknown>): void }) => void): void;
  addEventListener(type: "fetch", listener: (event: { request: Request; respondWith(r: Promise<Response>): void }) => void): void;
  skipWaiting(): Promise<void>;
  clients: { claim(): Promise<void> };
  registration: { scope: string };
};
const CACHE = `kampfgenerator-${VERSION}`;

sw.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => sw.skipWaiting()));
});

sw.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith("kampfgenerator-") && key !== CACHE).map((key) => caches.delete(key))))
      .then(() => sw.clients.claim()),
  );
});

sw.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET" || !event.request.url.startsWith(sw.registration.scope)) return;
  event.respondWith(
    caches.open(CACHE).then(async (cache) => {
      const url = new URL(event.request.url);
      const key = url.pathname.endsWith("/") ? new Request(new URL("index.html", url)) : event.request;
      const hit = await cache.match(key, { ignoreSearch: true });
      return hit ?? fetch(event.request);
    }),
  );
});
