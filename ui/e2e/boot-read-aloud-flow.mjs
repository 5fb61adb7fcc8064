// Shared by the read-aloud and voice-command tests of the real program: keys,
// finding and waiting for controls by name, the View menu, and waiting for
// the program's speech in the sound server's sink to end.
import assert from "node:assert/strict";
import { spokenAndQuiet } from "./support/sound-server.mjs";
import { accessibleNodes, clickNode, fromViewMenu, shown, until } from "./boot-support.mjs";

export { fromViewMenu };

export const find = (session, check) => accessibleNodes(session).find((n) => check(n) && n.box?.[2] > 0);
/** Waits for a node named or reading `text`; answers it, or undefined after 15 s. */
export const titled = (session, text) => until(() => find(session, (n) => n.name === text || n.text === text), 15000);
export const button = (session, name) =>
  shown(session, `the ${name} button`, (n) => /^(push|toggle) button$/.test(n.role) && n.name === name);

/**
 * Opens the Instructions panel with the chart worked bottom up and starts
 * reading aloud; answers the recording of the sink begun just before.
 */
export async function startReading(session, id, sound) {
  await fromViewMenu(session, id, "Instructions");
  clickNode(
    id,
    await shown(session, "how the chart is worked", (n) => n.role === "radio button" && n.name === "Bottom up"),
  );
  const recording = await sound.record();
  clickNode(id, await button(session, "Read aloud"));
  assert.ok(await titled(session, "Reading row 1"), "the bar reads row 1");
  return recording;
}

/** Waits until a recording holds speech that has ended, and answers its samples. */
export async function speechIn(recording, what) {
  assert.ok(await until(() => spokenAndQuiet(recording.samples()), 20000), `${what} is heard in the sink`);
  recording.stop();
  return recording.samples();
}
