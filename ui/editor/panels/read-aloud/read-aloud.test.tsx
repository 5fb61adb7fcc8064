// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ProgressStore } from "../../../app/progress";
import { normalizeReadAloud, type ReadAloudSettings } from "../../../shell/settings";
import { Editor } from "../../component/Editor";
import type { ReadAloudHost } from "../../host/props";
import { INITIAL_READ_ALOUD_STATE } from "../../read-aloud";
import { FakeSpeech, voiceOption } from "../../read-aloud/testing";
import { FakeListen } from "../../read-aloud/listener-testing";
import { t } from "../../testing/harness";
import { stubMeasuring } from "../../testing/jsdom";
import { c2cDoc, memoryStorage, mount } from "../../testing/panel-mount";
import { rateForStep, stepForRate } from "./speed";
import { VoiceSheet } from "./VoiceSheet";
import { ListenFailureBox } from "./VoiceControls";

beforeAll(stubMeasuring);
afterEach(cleanup);

/** The editor on a six-diagonal chart with a read-aloud host whose settings the test can change and watch. */
async function rig(prefs: Partial<ReadAloudSettings> = {}, listen: FakeListen | null = null) {
  const speech = new FakeSpeech();
  const written: ReadAloudSettings[] = [];
  const listening: boolean[] = [];
  const host = (settings: ReadAloudSettings): ReadAloudHost => ({
    speech,
    prefs: settings,
    onPrefs: (next) => {
      written.push(next);
      view.rerender(<Editor {...props} readAloud={host(normalizeReadAloud(next))} />);
    },
    os: "linux",
    listen,
    voice: { enabled: true, quietMinutes: 10 },
    onListening: (stop) => listening.push(stop !== null),
  });
  const mounted = await mount(c2cDoc(), new ProgressStore(memoryStorage()), undefined, false, {
    readAloud: host(normalizeReadAloud(prefs)),
  });
  const { view, props } = mounted;
  return { ...mounted, speech, written, host, listening };
}

const bar = () => document.querySelector<HTMLElement>(".vqe-ra");
const title = () => bar()?.querySelector(".vqe-ra__title")?.textContent;
const notice = () => bar()?.querySelector("[data-note='read-aloud']")?.textContent;

/** Ends what is being said until the reader is quiet. */
async function finish(speech: FakeSpeech) {
  await waitFor(() => expect(speech.current).not.toBeNull());
  while (speech.current) await act(async () => speech.current?.settle("done"));
}

describe("reading rows aloud in the instruction panel", () => {
  it("the command opens the panel and reads the first row; leaving the tab stops", async () => {
    const { registry, speech, view, props } = await rig();
    expect(registry.get("readAloud.toggle")?.isEnabled?.()).toBe(true);
    await act(() => registry.execute("readAloud.toggle"));
    await waitFor(() => expect(title()).toBe("Reading diagonal 1"));
    expect(speech.take()[0]).toMatch(/^Diagonal 1\b/);
    expect(registry.get("readAloud.toggle")?.isChecked?.()).toBe(true);
    expect(document.querySelector(".vqe-ra-toggle.is-on")).not.toBeNull();
    await act(() => registry.execute("readAloud.next"));
    await waitFor(() => expect(title()).toBe("Reading diagonal 2"));

    view.rerender(<Editor {...props} active={false} />);
    await waitFor(() => expect(bar()).toBeNull());
    expect(document.querySelector(".vqe-ra-toggle.is-on")).toBeNull();
  });

  it("a stored voice that is not listed reads with the default voice and says so", async () => {
    const { registry } = await rig({ voice: "native:gone" });
    await act(() => registry.execute("readAloud.toggle"));
    await waitFor(() => expect(notice()).toBe("Your voice isn't available anymore, so the default voice is reading."));
    fireEvent.click(screen.getByRole("button", { name: "Voice and speed" }));
    const voice = screen.getByRole("combobox", { name: "Voice" }) as HTMLSelectElement;
    expect(voice.selectedOptions[0].textContent).toBe("Default voice");
    expect([...voice.options].map((option) => option.textContent)).toEqual([
      "Default voice",
      "web:a · American English",
    ]);
  });

  it("on the last row in colour mode the main button reads on colour by colour, then Done stops", async () => {
    const { registry, speech } = await rig({ unit: "color" });
    await act(() => registry.execute("readAloud.toggle"));
    await waitFor(() => expect(title()).toMatch(/^Diagonal 1 · color 1 of \d+$/));
    for (let i = 0; i < 5; i++) await act(() => registry.execute("instructions.nextRow"));
    await waitFor(() => expect(title()).toMatch(/^Diagonal 6 · color 1 of 1$/));
    await finish(speech);
    expect(screen.getByRole("button", { name: "Next color" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Next color" }));
    await waitFor(() => expect(screen.getByRole("button", { name: "Done" })).toBeTruthy());
    await finish(speech);
    expect(speech.take().slice(-2)).toEqual(["End of Diagonal 6.", "That was the last row."]);
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    await waitFor(() => expect(bar()).toBeNull());
  });
});

describe("voice commands in the bar", () => {
  const lines = () => bar()?.querySelector(".vqe-ra__listen")?.textContent ?? null;

  it("the command opens the microphone, a heard next reads on, and stopping closes it", async () => {
    const listen = new FakeListen();
    const { registry, speech, listening, written } = await rig({}, listen);
    expect(registry.get("readAloud.listen")?.isVisible?.()).toBe(false);
    await act(() => registry.execute("readAloud.toggle"));
    await waitFor(() => expect(title()).toBe("Reading diagonal 1"));
    expect(registry.get("readAloud.listen")?.isEnabled?.()).toBe(true);
    await act(() => registry.execute("readAloud.listen"));
    expect(lines()).toMatch(/^Getting ready to listen…Say 'next'/);
    expect(registry.get("readAloud.listen")?.isChecked?.()).toBe(true);
    expect(listen.starts[0].commands[0]).toEqual({ id: "next", phrases: ["next", "next row", "next color"] });
    await act(async () => listen.open());
    expect(lines()).toBe(
      "ListeningSay 'next', 'back', 'repeat', 'pause', 'go on' or 'stop listening'.Listening happens on this computer. Nothing you say is recorded or sent anywhere.",
    );
    await finish(speech);
    speech.take();
    act(() => listen.heard("next"));
    await waitFor(() => expect(title()).toBe("Reading diagonal 2"));
    expect(lines()).toMatch(/^Heard: next/);
    expect(bar()?.querySelector(".is-heard")?.textContent).toBe("Next row");
    fireEvent.click(screen.getByRole("button", { name: "Stop listening" }));
    await waitFor(() => expect(lines()).toBeNull());
    expect(screen.getByRole("button", { name: "Listen for 'next'" }).getAttribute("aria-pressed")).toBe("false");
    expect(listening).toEqual([true, false]);
    expect(listen.sessions[0].stops).toBe(1);
    expect(written.at(-1)?.listenNoticeSeen).toBe(true);
  });

  it("in hold mode the button holds while pressed", async () => {
    const listen = new FakeListen();
    const { registry } = await rig({ listenMode: "hold", listenNoticeSeen: true }, listen);
    await act(() => registry.execute("readAloud.toggle"));
    const button = await screen.findByRole("button", { name: "Hold to talk" });
    expect(registry.get("readAloud.talk")?.isEnabled?.()).toBe(true);
    fireEvent.pointerDown(button, { pointerType: "mouse", button: 0, pointerId: 1 });
    expect(button.getAttribute("aria-pressed")).toBe("true");
    expect(listen.starts).toHaveLength(1);
    fireEvent.pointerUp(button, { pointerType: "mouse", button: 0, pointerId: 1 });
    expect(button.getAttribute("aria-pressed")).toBe("false");
  });

  it.each([
    [
      "micDenied",
      "linux",
      "Marrowlace can't use the microphone. Allow it in your system settings, then try again.",
      ["Open Settings", "Check again"],
      "microphone",
    ],
    [
      "micDenied",
      "windows",
      'Marrowlace can\'t use the microphone. Allow it in Settings › Privacy & security › Microphone ("Let desktop apps access your microphone"), then try again.',
      ["Open Settings", "Check again"],
      "microphone",
    ],
    [
      "speechDenied",
      "macos",
      "Marrowlace isn't allowed to use speech recognition. Allow it in System Settings › Privacy & Security › Speech Recognition, then try again.",
      ["Open Settings", "Check again"],
      "speechRecognition",
    ],
    ["noMic", "linux", "No microphone found. Plug one in or use a page-turner.", ["Check again"], null],
    ["languageMissing", "linux", "Voice commands aren't available on this computer.", ["Check again"], null],
    ["languageMissing", "windows", "Voice commands understand English only, for now.", ["Check again"], null],
    [
      "notOffline",
      "linux",
      "This computer can only understand speech by sending it to the internet, and Marrowlace never does that, so voice commands are off here.",
      [],
      null,
    ],
    [
      "reinstall",
      "linux",
      /^Part of Marrowlace that voice commands need is missing or damaged on this computer\. Installing/,
      ["Check again"],
      null,
    ],
    [
      "unavailable",
      "linux",
      "Voice commands aren't working on this computer right now. The keys and a page-turner still work.",
      ["Check again"],
      null,
    ],
  ] as const)("the failure box for %s on %s", (failure, os, text, buttons, pane) => {
    const listener = { openSettings: vi.fn(), retry: vi.fn() } as unknown as Parameters<
      typeof ListenFailureBox
    >[0]["listener"];
    render(<ListenFailureBox listener={listener} failure={failure} os={os} t={t} />);
    const box = screen.getByRole("alert");
    const message = box.querySelector("p")?.textContent;
    if (typeof text === "string") expect(message).toBe(text);
    else expect(message).toMatch(text);
    expect(screen.queryAllByRole("button").map((b) => b.textContent)).toEqual(buttons);
    for (const button of screen.queryAllByRole("button")) fireEvent.click(button);
    expect(listener.openSettings).toHaveBeenCalledTimes(pane ? 1 : 0);
    if (pane) expect(listener.openSettings).toHaveBeenCalledWith(pane);
    expect(listener.retry).toHaveBeenCalledTimes((buttons as readonly string[]).includes("Check again") ? 1 : 0);
  });
});

/** A Space press released at once, as a tap. */
function tapSpace(target: Element) {
  fireEvent.keyDown(target, { key: " ", code: "Space" });
  fireEvent.keyUp(target, { key: " ", code: "Space" });
}

describe("reading aloud while tracking progress", () => {
  it("a Space tap on the chart reads on and moves the progress once; Space in the sheet stays there", async () => {
    const { registry } = await rig();
    await act(() => registry.execute("progress.toggle"));
    fireEvent.click(screen.getByRole("button", { name: "Read aloud" }));
    await waitFor(() => expect(title()).toBe("Reading diagonal 1"));
    const canvas = document.querySelector(".vqe-canvas-wrap")!;
    act(() => tapSpace(canvas));
    await waitFor(() => expect(title()).toBe("Reading diagonal 2"));
    const progressRow = () =>
      document.querySelector("[data-panel='progress'] [aria-selected='true']")?.getAttribute("data-row");
    expect(progressRow()).toBe("1");

    fireEvent.click(screen.getByRole("button", { name: "Voice and speed" }));
    act(() => tapSpace(screen.getByRole("heading", { name: "Voice and speed" })));
    act(() => tapSpace(document.body));
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    expect([title(), progressRow()]).toEqual(["Reading diagonal 2", "1"]);
  });
});

describe("the voice-and-speed sheet", () => {
  const sheet = (prefs: Partial<ReadAloudSettings>, listening = false, advanced = false) => {
    const onPrefs = vi.fn();
    const host: ReadAloudHost = {
      speech: new FakeSpeech(),
      prefs: normalizeReadAloud(prefs),
      onPrefs,
      os: "linux",
      listen: null,
      voice: { enabled: true, quietMinutes: 10 },
      onListening: () => undefined,
    };
    const state = { ...INITIAL_READ_ALOUD_STATE, phase: "idle" as const, voices: [voiceOption("native:en")] };
    const reader = { tryVoice: vi.fn() } as unknown as Parameters<typeof VoiceSheet>[0]["reader"];
    render(
      <VoiceSheet
        reader={reader}
        state={state}
        host={host}
        t={t}
        listening={listening}
        advanced={advanced}
        onDone={() => undefined}
      />,
    );
    return { onPrefs, reader };
  };

  it("shows a stored rate of 1.3 at the step for 1.4 and writes nothing until the slider moves", () => {
    const { onPrefs } = sheet({ rate: 1.3 });
    const slider = screen.getByRole("slider", { name: "Speed" });
    expect([slider.getAttribute("aria-valuenow"), slider.getAttribute("aria-valuetext")]).toEqual([
      "2",
      "140% of normal speed",
    ]);
    expect(onPrefs).not.toHaveBeenCalled();
    fireEvent.keyDown(slider, { key: "ArrowRight" });
    expect(onPrefs).toHaveBeenCalledWith(expect.objectContaining({ rate: 1.6 }));
  });

  it("writes the chosen voice, the colour unit and colour naming into the whole group", () => {
    const { onPrefs } = sheet({ rate: 0.8 });
    fireEvent.change(screen.getByRole("combobox", { name: "Voice" }), { target: { value: "native:en" } });
    fireEvent.click(screen.getByRole("switch", { name: /One color at a time/ }));
    fireEvent.change(screen.getByRole("combobox", { name: "Say colors as" }), { target: { value: "letters" } });
    expect(onPrefs.mock.calls.map(([prefs]) => [prefs.voice, prefs.unit, prefs.colors, prefs.rate])).toEqual([
      ["native:en", "row", "names", 0.8],
      [null, "color", "names", 0.8],
      [null, "row", "letters", 0.8],
    ]);
  });

  it.each([
    ["no listening", false, false, "open", []],
    ["listening", true, false, "open", ["Listen"]],
    ["listening, advanced", true, true, "open", ["Listen", "Listen sensitivity"]],
    ["listening on hold", true, false, "hold", ["Listen"]],
  ] as const)("%s: the listening rows %j", (_case, listening, advanced, listenMode, rows) => {
    const { onPrefs } = sheet({ listenMode }, listening, advanced);
    const shown = ["Listen", "Listen sensitivity"].filter((name) => screen.queryByRole("combobox", { name }) !== null);
    expect(shown).toEqual(rows);
    expect(screen.queryByText("Hold the mic button, or the M key, while you speak.") !== null).toBe(
      listenMode === "hold",
    );
    expect(screen.queryByText(/^Commands in English for now\. Microphone: the one your computer/) !== null).toBe(
      listening,
    );
    if (!listening) return;
    const other = listenMode === "hold" ? "open" : "hold";
    fireEvent.change(screen.getByRole("combobox", { name: "Listen" }), { target: { value: other } });
    expect(onPrefs).toHaveBeenCalledWith(expect.objectContaining({ listenMode: other }));
  });

  it.each([
    [-5, 0.5],
    [-1, 0.9],
    [0, 1],
    [2, 1.4],
    [5, 2],
  ])("step %i stands for the rate %f and back", (step, rate) => {
    expect(rateForStep(step)).toBe(rate);
    expect(stepForRate(rate)).toBe(step);
  });
});
