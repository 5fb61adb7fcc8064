// Voice commands in the real program, with a private PulseAudio server whose
// null sink takes the program's voice and whose default source is a pipe the
// test speaks into: reading aloud, "Listen for 'next'" opens the microphone
// ("Listening" in the bar and in the status bar); once the reader's sentence
// has ended, espeak-ng's "next" in the pipe is heard ("Heard: next") and row
// 2 is read; the status bar's "Listening" stops listening; with the pipe
// source unloaded (the default source is then the sink's monitor) a start
// shows that no microphone was found.
// The whole bar stays in view in the side panel as its lines appear.
// Screenshots (build/screenshots): the bar listening, the status bar, the failure box.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { spokenSamples, startSoundServer } from "./support/sound-server.mjs";
import {
  accessibleSession,
  chartWindow,
  clickNode as click,
  makeCharts,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { button, find, speechIn, startReading, titled } from "./boot-read-aloud-flow.mjs";

const STATUS_LISTENING = "Listening for voice commands. Click to stop.";
const NO_MIC = "No microphone found. Plug one in or use a page-turner.";

let charts;
let sound;
let next;

before(async () => {
  charts = makeCharts("Blanket:12x8");
  sound = await startSoundServer({ microphone: true });
  next = spokenSamples("next");
});
after(() => sound?.close());

/** The bar's listening line reading `text` (not the status bar's button). */
const listeningLine = (session, text) =>
  until(() => find(session, (n) => !/button/.test(n.role) && (n.name === text || n.text === text)), 15000);

/** Whether the whole read-aloud bar lies inside the side panel's box, as it shows. */
function barShownWhole(session) {
  const bar = find(session, (n) => n.name === "Reading aloud" && !/button/.test(n.role));
  const panel = find(session, (n) => n.name === "Side panel" && n.role === "landmark");
  if (!bar || !panel) return false;
  return bar.box[1] >= panel.box[1] && bar.box[1] + bar.box[3] <= panel.box[1] + panel.box[3];
}

test("a spoken next reads the next row; the status bar stops listening; no microphone is told", async () => {
  const session = await accessibleSession();
  Object.assign(session.env, sound.env);
  let program;
  try {
    program = session.launch([charts.Blanket]);
    const id = await chartWindow(program, "Blanket");
    const first = await startReading(session, id, sound);

    click(id, await button(session, "Listen for 'next'"));
    assert.ok(await listeningLine(session, "Listening"), "the bar says it is listening");
    await shown(
      session,
      "the status bar's Listening button",
      (n) => /button/.test(n.role) && n.name === STATUS_LISTENING,
    );
    await shown(session, "the pressed microphone button", (n) => /button/.test(n.role) && n.name === "Stop listening");
    // The reader's own sentence ends before the maker speaks.
    await speechIn(first, "row 1");
    assert.ok(await until(() => barShownWhole(session), 10000), "the listening bar shows whole in the side panel");
    screenshot(id, "boot-voice-listening");

    const from = program.lines.length;
    await sound.say(next);
    await program.waitFor(/\[read-aloud\] bar shows heard "next"/, from);
    await program.waitFor(/\[read-aloud\] bar shows title "Reading row 2"/, from);
    assert.ok(await titled(session, "Reading row 2"), "the spoken next reads row 2");

    const status = await shown(
      session,
      "the status bar's Listening button",
      (n) => /button/.test(n.role) && n.name === STATUS_LISTENING,
    );
    screenshot(id, "boot-voice-status-bar");
    click(id, status);
    assert.ok(
      await until(() => !find(session, (n) => n.name === STATUS_LISTENING), 10000),
      "clicking the status bar's Listening stops listening",
    );
    await button(session, "Listen for 'next'");

    // Without the pipe source the default source is the sink's monitor, which is no microphone.
    sound.unplug();
    click(id, await button(session, "Listen for 'next'"));
    assert.ok(await titled(session, NO_MIC), "the failure box says no microphone was found");
    await button(session, "Check again");
    assert.equal(
      find(session, (n) => n.name === STATUS_LISTENING),
      undefined,
      "the status bar shows no listening",
    );
    assert.ok(await until(() => barShownWhole(session), 10000), "the bar with its failure box shows whole");
    screenshot(id, "boot-voice-failure");
  } finally {
    await program?.stop();
    session.close();
  }
});
