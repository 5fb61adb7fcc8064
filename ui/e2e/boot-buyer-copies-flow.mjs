// Buyer copies made through the real program: the print dialog's "Buyer
// copies…", a pasted list and Make into a folder chosen in the system's
// folder dialog. Shared by the buyer copies and leak check tests.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { x } from "./support/program.mjs";
import {
  answerFileDialog,
  clickNode as click,
  keys,
  painted,
  screenshot,
  shownNode as shown,
  until,
} from "./boot-support.mjs";

export const button = (session, name) => shown(session, (n) => n.role === "push button" && n.name === name);
export const saying = (session, pattern) => shown(session, (n) => [n.name, n.text].some((w) => pattern.test(w ?? "")));
export const pdfsIn = (folder) => readdirSync(folder).filter((f) => f.endsWith(".pdf"));

/**
 * Waits until the field holds `want`, or has not changed for five seconds:
 * a loaded program may still be taking the keys of a long list long after
 * they were sent, and typing again before it has taken them all only adds
 * more.
 */
async function caughtUp(typed, want) {
  let last = typed();
  let changedAt = Date.now();
  await until(() => {
    const now = typed();
    if (now !== last) {
      last = now;
      changedAt = Date.now();
    }
    return now === want || Date.now() - changedAt > 5000;
  }, 180000);
}

/** Opens the print dialog, then "Buyer copies…", the buyers pasted, and Make into `folder`. */
export async function makeCopies(session, id, program, buyers, folder, shot) {
  const asked = program.lines.length;
  keys("ctrl+p");
  await program.waitFor(/\[print\] written rows included \d+ ms/, asked);
  await copiesFromPrintDialog(session, id, buyers, folder, shot);
}

/** From the open print dialog: "Buyer copies…", the buyers pasted, and Make into `folder`. */
export async function copiesFromPrintDialog(session, id, buyers, folder, shot) {
  assert.ok(await until(() => button(session, "Buyer copies…"), 30000), "the print dialog offers buyer copies");
  assert.ok(
    await until(() => {
      const node = button(session, "Buyer copies…");
      return node && !node.states?.includes("disabled") && shown(session, (n) => /^Page 1 of \d+/.test(n.name ?? ""));
    }, 60000),
    "the pages are ready",
  );
  click(id, button(session, "Buyer copies…"));
  const paste = await until(() => shown(session, (n) => n.role === "radio button" && n.name === "Paste a list"), 20000);
  assert.ok(paste, "the buyer copies dialog opened");
  click(id, paste);
  const field = await until(() => shown(session, (n) => n.role === "entry" && n.name === "Paste a list"), 10000);
  assert.ok(field, "the paste field is shown");
  click(id, field);
  // The display may drop a typed character under load (a letter outside the keymap most of all):
  // the field is typed again until it holds the list.
  const typed = () => shown(session, (n) => n.role === "entry" && n.name === "Paste a list")?.text;
  for (let tries = 0; tries < 3 && typed() !== buyers.join("\n"); tries++) {
    keys("ctrl+a", "BackSpace");
    buyers.forEach((line, i) => {
      if (i > 0) keys("Return");
      x("xdotool", ["type", "--delay", "20", line]);
    });
    await caughtUp(typed, buyers.join("\n"));
  }
  assert.equal(typed(), buyers.join("\n"), "the field holds the list");
  const make = `Make ${buyers.length} copies`;
  await until(() => button(session, make), 20000);
  await painted(id);
  screenshot(id, shot);
  assert.ok(
    saying(session, new RegExp(`^${buyers.length} buyers found\\.`)) && button(session, make),
    `the dialog counts ${buyers.length} buyers`,
  );
  click(id, button(session, make));
  await answerFileDialog("Choose a folder for the copies", `${folder}/`, `${shot}-folder-dialog`, true);
}
