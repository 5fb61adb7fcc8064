// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createCommandRegistry } from "../commands/registry";
import { createTranslator } from "../text";
import { ComingSoonDialog } from "./ComingSoonDialog";
import { ConfirmDialog } from "./ConfirmDialog";
import { OverlayEnvironmentContext, type OverlayEnvironment } from "./context";
import { DialogFrame } from "./DialogFrame";
import { DialogHost } from "./DialogHost";
import { OverlayStore } from "./store";
import { OVERLAY_TEXT_EN } from "./text.en";

const t = createTranslator(OVERLAY_TEXT_EN);

// jsdom lays nothing out: elements count as rendered unless inside [hidden].
beforeEach(() => {
  vi.spyOn(Element.prototype, "getClientRects").mockImplementation(function (this: Element) {
    return (this.closest("[hidden]") ? [] : [new DOMRect(0, 0, 10, 10)]) as unknown as DOMRectList;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

/** A button that opens a dialog, which can open a second one from inside. */
function Opener({ env, coarse }: { env: OverlayEnvironment; coarse?: boolean }) {
  const [open, setOpen] = useState<string[]>([]);
  const push = (name: string) => setOpen((o) => [...o, name]);
  const pop = (name: string) => setOpen((o) => o.filter((n) => n !== name));
  return (
    <OverlayEnvironmentContext.Provider value={{ ...env, coarsePointer: !!coarse }}>
      <button onClick={() => push("lower")}>Open settings</button>
      {open.includes("lower") && <Lower onClose={() => pop("lower")} openUpper={() => push("upper")} />}
      {open.includes("upper") && (
        <DialogFrame title="Theme" onClose={() => pop("upper")} closeLabel="Close">
          <button>Pick</button>
        </DialogFrame>
      )}
    </OverlayEnvironmentContext.Provider>
  );
}

function Lower({ onClose, openUpper }: { onClose: () => void; openUpper: () => void }) {
  const field = useRef<HTMLInputElement>(null);
  return (
    <DialogFrame
      title="Settings"
      description="Your preferences"
      onClose={onClose}
      closeLabel="Close"
      initialFocus={field}
      footer={<button>Done</button>}
    >
      <input ref={field} aria-label="Name" />
      <button onClick={openUpper}>Custom theme…</button>
    </DialogFrame>
  );
}

function setup(coarse = false) {
  const released = vi.fn();
  const suspendKeys = vi.fn(() => released);
  render(<Opener env={{ suspendKeys, coarsePointer: false }} coarse={coarse} />);
  const opener = screen.getByRole("button", { name: "Open settings" });
  opener.focus();
  fireEvent.click(opener);
  return { opener, suspendKeys, released };
}

describe("DialogFrame", () => {
  it("is a labelled, described modal dialog that suspends the keys while open", () => {
    const { suspendKeys, released } = setup();
    const dialog = screen.getByRole("dialog", { name: "Settings" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(dialog.getAttribute("aria-describedby")).toBeTruthy();
    expect(suspendKeys).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(dialog, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(released).toHaveBeenCalledTimes(1);
  });

  it("focuses the first field, or the dialog itself on a touch device", () => {
    setup();
    expect(document.activeElement).toBe(screen.getByLabelText("Name"));
    cleanup();
    setup(true);
    expect(document.activeElement).toBe(screen.getByRole("dialog"));
  });

  it("keeps Tab inside, both ways", () => {
    setup();
    const dialog = screen.getByRole("dialog");
    const close = screen.getByRole("button", { name: "Close" });
    const done = screen.getByRole("button", { name: "Done" });
    done.focus();
    fireEvent.keyDown(done, { key: "Tab" });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(close, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(done);
    dialog.focus();
    fireEvent.keyDown(dialog, { key: "Tab", shiftKey: true });
    expect(document.activeElement).toBe(done);
  });

  it("Escape in a dialog opened from a dialog closes only the upper one, and the focus walks back down", () => {
    const { opener } = setup();
    const custom = screen.getByRole("button", { name: "Custom theme…" });
    custom.focus();
    fireEvent.click(custom);
    const upper = screen.getByRole("dialog", { name: "Theme" });
    fireEvent.keyDown(upper, { key: "Escape" });
    expect(
      screen.getAllByRole("dialog").map((d) => d.getAttribute("aria-labelledby") && d.querySelector("h2")!.textContent),
    ).toEqual(["Settings"]);
    expect(document.activeElement).toBe(custom);
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(document.activeElement).toBe(opener);
  });

  it("never lets the focus fall to the page: a control disabled while busy gets it back, a swapped-out one hands it on", async () => {
    function Picker() {
      const [step, setStep] = useState<"pick" | "busy" | "done">("pick");
      return (
        <DialogFrame title="Pictures" onClose={() => undefined} closeLabel="Close">
          {step === "done" ? (
            <p>Saved.</p>
          ) : (
            <button disabled={step === "busy"} onClick={() => setStep("busy")}>
              Save…
            </button>
          )}
          <button onClick={() => setStep("pick")}>Ready</button>
          <button onClick={() => setStep("done")}>Finish</button>
        </DialogFrame>
      );
    }
    render(<Picker />);
    const dialog = screen.getByRole("dialog", { name: "Pictures" });
    const save = screen.getByRole("button", { name: "Save…" });
    save.focus();
    // The system's file dialog is up; the page's own button is disabled meanwhile.
    fireEvent.click(save);
    await waitFor(() => expect(document.activeElement).toBe(dialog));
    fireEvent.click(screen.getByRole("button", { name: "Ready" }));
    await waitFor(() => expect(document.activeElement).toBe(save));
    // The content the focus was in is replaced: the dialog's first control takes it.
    act(() => save.click());
    act(() => screen.getByRole("button", { name: "Finish" }).click());
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole("button", { name: "Ready" })));
  });

  it("closes on the backdrop only when asked to", () => {
    const onClose = vi.fn();
    const { rerender } = render(<DialogFrame title="About" onClose={onClose} closeLabel="Close" />);
    const scrim = document.querySelector(".vq-dialog-scrim")!;
    fireEvent.pointerDown(scrim);
    expect(onClose).not.toHaveBeenCalled();
    rerender(<DialogFrame title="About" onClose={onClose} closeLabel="Close" dismissOnScrim />);
    fireEvent.pointerDown(screen.getByRole("dialog"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.pointerDown(scrim);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe("DialogHost", () => {
  it("draws open dialogs by kind, later ones above, and settles a replaced question as cancel", async () => {
    const store = new OverlayStore();
    render(
      <DialogHost
        store={store}
        dialogs={{
          about: (_r, close) => <DialogFrame title="About" onClose={close} closeLabel="Close" />,
          closeUnsaved: (r) => (
            <DialogFrame title={`Save ${r.name} elsewhere?`} onClose={() => r.resolve("cancel")} closeLabel="Close">
              <button onClick={() => r.resolve("saveElsewhere")}>Save elsewhere</button>
            </DialogFrame>
          ),
        }}
      />,
    );
    let first!: Promise<string>;
    act(() => {
      store.openDialog({ kind: "about" });
      first = store.confirmCloseUnsaved("Owl");
    });
    expect(screen.getAllByRole("heading").map((h) => h.textContent)).toEqual(["About", "Save Owl elsewhere?"]);
    let second!: Promise<string>;
    act(() => void (second = store.confirmCloseUnsaved("Fox")));
    expect(await first).toBe("cancel");
    fireEvent.click(screen.getByRole("button", { name: "Save elsewhere" }));
    expect(await second).toBe("saveElsewhere");
    expect(store.getSnapshot().dialogs.map((d) => d.kind)).toEqual(["about"]);
  });

  it("closes a dialog kind that nothing draws, so its question settles", async () => {
    const store = new OverlayStore();
    const onMissing = vi.fn();
    render(<DialogHost store={store} dialogs={{}} onMissing={onMissing} />);
    let answer!: Promise<string>;
    act(() => void (answer = store.confirmSaveChanges([{ id: "t1", name: "Owl", isNew: true }])));
    expect(await answer).toBe("cancel");
    expect(onMissing).toHaveBeenCalledWith("saveChanges");
    expect(store.getSnapshot().dialogs).toEqual([]);
  });
});

describe("recovery dialog", () => {
  it("starts afresh when its mode changes while open", () => {
    const store = new OverlayStore();
    const mounts: string[] = [];
    function Recovery({ mode }: { mode: string }) {
      const [first] = useState(() => (mounts.push(mode), mode));
      return <p>{first}</p>;
    }
    render(<DialogHost store={store} dialogs={{ recovery: (r) => <Recovery mode={r.mode} /> }} />);
    act(() => store.openDialog({ kind: "recovery", mode: "crash", candidates: [] }));
    act(() => store.openDialog({ kind: "recovery", mode: "list" }));
    expect(mounts).toEqual(["crash", "list"]);
    expect(screen.getByText("list")).toBeTruthy();
  });
});

describe("ComingSoonDialog", () => {
  it("for progress offers to open a pattern PDF when that command is enabled, closing first", async () => {
    const registry = createCommandRegistry();
    const order: string[] = [];
    registry.register([{ id: "file.openPdf", labelKey: "cmd.openPdf", run: () => void order.push("openPdf") }]);
    render(<ComingSoonDialog feature="progress" t={t} registry={registry} close={() => order.push("close")} />);
    expect(screen.getByRole("heading").textContent).toBe("Not available right now");
    fireEvent.click(screen.getByRole("button", { name: "Open a pattern PDF" }));
    await Promise.resolve();
    expect(order).toEqual(["close", "openPdf"]);
    cleanup();
    const disabled = createCommandRegistry();
    disabled.register([
      { id: "file.openPdf", labelKey: "cmd.openPdf", isEnabled: () => false, run: () => void order.push("openPdf") },
    ]);
    render(<ComingSoonDialog feature="progress" t={t} registry={disabled} close={() => {}} />);
    expect(screen.queryByRole("button", { name: "Open a pattern PDF" })).toBeNull();
    cleanup();
    render(<ComingSoonDialog feature="instructions" t={t} registry={createCommandRegistry()} close={() => {}} />);
    expect(screen.getByRole("heading").textContent).toBe("Not in this test build yet");
    expect(screen.getByText("Written instructions arrive in the next test build.")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Open a pattern PDF" })).toBeNull();
  });
});

describe("ConfirmDialog", () => {
  const question = { title: "Go back?", body: "You can undo this too.", confirmLabel: "Go back" };
  it.each([
    ["its button", () => fireEvent.click(screen.getByRole("button", { name: "Go back" })), "confirm"],
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" })), "cancel"],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" })), "cancel"],
  ])("answers through %s and leaves the stack", async (_what, press, answer) => {
    const store = new OverlayStore();
    render(<DialogHost store={store} dialogs={{ confirm: (r) => <ConfirmDialog {...r} t={t} /> }} />);
    let asked!: Promise<string>;
    act(() => void (asked = store.confirm(question)));
    expect(screen.getByRole("alertdialog")).toBeTruthy();
    expect(document.activeElement?.textContent).toBe("Go back");
    act(press);
    expect(await asked).toBe(answer);
    expect(store.getSnapshot().dialogs).toEqual([]);
  });
});
