// The services' implementations: the desktop host's over the native command
// channel and the browser preview's. Each is loaded on demand by
// `createServices`, so a page loads only the one it runs on.
export { createServices, runsInDesktopHost } from "./create";
