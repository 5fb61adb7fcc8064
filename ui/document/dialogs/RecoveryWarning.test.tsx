// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createTranslator } from "../../shell/text";
import { RecoveryWarning } from "./RecoveryWarning";
import { DOCUMENT_DIALOG_TEXT_EN } from "./text.en";

const t = createTranslator(DOCUMENT_DIALOG_TEXT_EN);
afterEach(cleanup);

function show(tab: { recoveryFailed: boolean; lastRecoveryAt: number | null }, locale = "en-GB") {
  const onSave = vi.fn();
  const onSaveElsewhere = vi.fn();
  render(<RecoveryWarning tab={tab} onSave={onSave} onSaveElsewhere={onSaveElsewhere} t={t} locale={locale} />);
  return { onSave, onSaveElsewhere };
}

describe("RecoveryWarning", () => {
  it("is drawn only while the tab's recovery copies fail", () => {
    show({ recoveryFailed: false, lastRecoveryAt: 1 });
    expect(document.body.textContent).toBe("");
  });

  it.each([
    [new Date(2026, 11, 14, 14, 5).getTime(), "Your last recovery copy was made at 14:05. It may not include your latest changes."],
    [null, "A recovery copy may not include your latest changes."],
  ])("alerts with the last good copy's time (%s) and offers both ways to save", (lastRecoveryAt, body) => {
    const { onSave, onSaveElsewhere } = show({ recoveryFailed: true, lastRecoveryAt });
    const alert = screen.getByRole("alert", { name: "Marrowlace could not update this design’s recovery copy. Save your work now." });
    expect(alert.textContent).toContain(body);
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    fireEvent.click(screen.getByRole("button", { name: "Save somewhere else…" }));
    expect([onSave.mock.calls.length, onSaveElsewhere.mock.calls.length]).toEqual([1, 1]);
  });

  it("tells the time in the default locale when the system's tag is one the formats refuse", () => {
    show({ recoveryFailed: true, lastRecoveryAt: 0 }, "C");
    expect(screen.getByRole("alert").textContent).toMatch(/made at \d/);
  });
});
