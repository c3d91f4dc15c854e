// Starts the page: the program's settings, faults reported on the page and in the
// console, and the service worker that lets the page work offline.
'use strict';
window.Glintorb = window.Glintorb || {};

// The program's fetching and compiling start at once, beside the page's other files, not
// after them. The file is asked for once: compiled as it streams when the server sends it as
// application/wasm, else from its bytes.
Glintorb.programFile = 'glintorb.wasm';
Glintorb.compiled = (function () {
  // Why the program cannot start, in a player's words; the engine's own goes to the console's log.
  function fault(reason, cause) {
    if (cause) console.info('Glintorb: ' + Glintorb.programFile + ': ' + cause);
    const error = new Error('its program file ' + Glintorb.programFile + ' ' + reason);
    error.startFault = true;
    return error;
  }
  return fetch(Glintorb.programFile, { credentials: 'same-origin' })
    .catch(function (error) { throw fault('could not be loaded (no answer)', error); })
    .then(function (response) {
      if (!response.ok) throw fault('could not be loaded (HTTP ' + response.status + ')');
      const type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
      const compiled = type === 'application/wasm' ? WebAssembly.compileStreaming(response)
        : response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      return compiled.catch(function (error) {
        throw error instanceof WebAssembly.CompileError ? fault('is not a WebAssembly program', error)
          : fault('could not be loaded', error);
      });
    });
})();
// Reported once the page's form is there (below), never as an unhandled rejection.
Glintorb.compiled.catch(function () {});

// Read by glintorb.js, which the page loads last.
var Module = {
  instantiateWasm: function (imports, receiveInstance) {
    Glintorb.compiled
      .then(function (compiled) { return WebAssembly.instantiate(compiled, imports); })
      .then(function (instance) { receiveInstance(instance); }, function (error) {
        if (error.startFault) Glintorb.form.showFault(error.message, 'Glintorb could not start');
        else Glintorb.form.showFault('the program cannot be loaded: ' + error);
      });
    return {};
  },
  onAbort: function (what) {
    Glintorb.form.showFault('the program stopped: ' + what);
  },
};

window.addEventListener('error', function (event) {
  // An error in the page's own scripts or the program: say so rather than stop silently.
  if (Glintorb.form) Glintorb.form.showFault(event.message || 'an error in the page');
});

if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', function () {
    // The worker is checked for a new version past the HTTP cache, on every start.
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' }).then(function (registration) {
      // A new version found while this page runs takes over once the page has all its own
      // files, the program's too; this page stays as it is, and the next start is all new.
      const handOver = function () {
        if (registration.waiting) registration.waiting.postMessage('take over');
      };
      const whenLoaded = function () { Glintorb.compiled.then(handOver, handOver); };
      // A worker may have begun installing before this page asked, or begin later.
      const watch = function (worker) {
        if (!worker) return;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') whenLoaded();
        });
      };
      whenLoaded();
      watch(registration.installing);
      registration.addEventListener('updatefound', function () { watch(registration.installing); });
    }, function (error) {
      console.warn('Glintorb works online only here: ' + error);
    });
  });
}
