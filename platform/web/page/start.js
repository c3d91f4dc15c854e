// Starts the page: the program's settings, faults reported on the page and in the
// console, and the service worker that lets the page work offline.
'use strict';
window.Glintorb = window.Glintorb || {};

// Read by glintorb.js, which the page loads next.
var Module = {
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
