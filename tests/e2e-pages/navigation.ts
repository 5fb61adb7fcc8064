// Tries to take the web view away from the program's pages, as a page could
// through a link or a frame: the window itself and a frame in it are sent to
// a plain web page. The program refuses both; the page stays, so a later
// launch's files still reach it.
import { runWhenAsked } from "./support/report";

const AWAY = "http://127.0.0.1:47819/";

void runWhenAsked("navigation", async () => ({
  frame: async () => {
    const frame = document.createElement("iframe");
    frame.src = `${AWAY}frame.html`;
    document.body.append(frame);
    return frame.src;
  },
  top: async () => {
    window.location.assign(`${AWAY}top.html`);
    return `${AWAY}top.html`;
  },
}));
