// What the tests of the questions about unsaved work share: the program's
// catalogue, the overlay store drawing this folder's dialog entries, and
// answering by a button or by Escape. For tests only.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { SHELL_TABLE_EN } from "../boot/shell-table";
import { DialogHost, OverlayStore } from "../overlays";
import type { Os } from "../../base/services/types";
import { createTranslator } from "../text";
import { RecentsStore, RecoveryStore } from "../../app/persistence";
import { MemoryStorage } from "../../app/persistence/testing/memory-storage";
import { documentDialogs } from "./dialog-entries";

export const t = createTranslator(SHELL_TABLE_EN);

/** Draws the overlay store's dialogs through `documentDialogs` and asks `question` of it. */
export function ask<A>(question: (overlays: OverlayStore) => Promise<A>, platform: Os = "linux") {
  const storage = new MemoryStorage(() => 0);
  const overlays = new OverlayStore();
  const deps = {
    recovery: new RecoveryStore({ storage, instanceId: "me" }),
    recents: new RecentsStore(storage),
    reopen: async () => {},
    t,
    platform,
  };
  render(<DialogHost store={overlays} dialogs={documentDialogs(deps)} />);
  let answer!: Promise<A>;
  act(() => {
    answer = question(overlays);
  });
  return { overlays, answer };
}

/** Presses the dialog's button of that name, or Escape inside it. */
export function reply(how: string): void {
  const dialog = screen.getByRole("alertdialog");
  if (how === "Escape") fireEvent.keyDown(dialog, { key: "Escape" });
  else fireEvent.click(within(dialog).getByRole("button", { name: how }));
}

const labels = (area: string) =>
  [...document.querySelectorAll(`.vq-dialog__footer-${area} button`)].map((b) => b.textContent);

/** The footer's buttons: those standing apart at the start, and those at the end. */
export const footerButtons = () => ({ start: labels("start"), end: labels("end") });
