// Starts the page: the program's settings, faults reported on the page and in the
// console, and the service worker that lets the page work offline.
'use strict';
window.Glintorb = window.Glintorb || {};

// The program's fetching and compiling start at once, beside the page's other files, not
// after them; a server that does not send .wasm as application/wasm costs the streaming only.
Glintorb.compiled = WebAssembly.compileStreaming(fetch('glintorb.wasm', { credentials: 'same-origin' }))
  .catch(function () {
    return fetch('glintorb.wasm', { credentials: 'same-origin' })
      .then(function (response) { return response.arrayBuffer(); })
      .then(function (bytes) { return WebAssembly.compile(bytes); });
  });

// Read by glintorb.js, which the page loads last.
var Module = {
  instantiateWasm: function (imports, receiveInstance) {
    Glintorb.compiled
      .then(function (compiled) { return WebAssembly.instantiate(compiled, imports); })
      .then(function (instance) { receiveInstance(instance); },
        function (error) { Glintorb.form.showFault('the program cannot be loaded: ' + error); });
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
    navigator.serviceWorker.register('service-worker.js').catch(function (error) {
      console.warn('Glintorb works online only here: ' + error);
    });
  });
}
