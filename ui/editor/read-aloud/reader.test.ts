import { NoSoundOutputError } from "../../base/services/errors";
import { describe, expect, it } from "vitest";
import { finishSpeaking, readerRig, settle, voiceOption } from "./testing";

const THREE_ROWS: [number, string][][] = [
  [
    [3, "White"],
    [2, "Navy"],
    [4, "Red"],
  ],
  [[5, "Navy"]],
  [
    [1, "White"],
    [1, "Navy"],
  ],
];

/** What each press says, each heard to its end before the next. */
async function presses(rig: ReturnType<typeof readerRig>, ...keys: ("next" | "back" | "repeat")[]) {
  const said: string[][] = [];
  for (const key of keys) {
    rig.reader[key]();
    await finishSpeaking(rig.speech);
    said.push(rig.speech.take());
  }
  return said;
}

/** A rig started and its first reading finished. */
async function started(current: number | null = 0, unit: "row" | "color" = "row") {
  const rig = readerRig(THREE_ROWS, current);
  rig.prefs.unit = unit;
  rig.reader.start();
  await finishSpeaking(rig.speech);
  return rig;
}

describe("starting", () => {
  it.each([
    ["no row", null],
    ["a row beyond the list", 7],
  ])("selects and reads the first row when %s is selected", async (_case, current) => {
    const { reader, speech, view } = await started(current);
    expect(view.goTo).toEqual([0]);
    expect(speech.take()).toEqual(["Row 1.", "3 White.", "2 Navy.", "4 Red.", "9 in all."]);
    expect(reader.getState()).toMatchObject({ phase: "idle", row: 0, line: "Row 1", steps: 3, isLast: false });
  });

  it("reads the selected row, and the last-line sentence after the last row", async () => {
    const { speech } = await started(2);
    expect(speech.take()).toEqual(["Row 3.", "1 White.", "1 Navy.", "2 in all.", "That was the last row."]);
  });

  it("waits in noVoices without voices, and finds them when asked to check again", async () => {
    const rig = readerRig(THREE_ROWS, 1);
    rig.speech.list = [];
    const phases: string[] = [];
    rig.reader.subscribe(() => phases.push(rig.reader.getState().phase));
    rig.reader.start();
    await settle();
    expect(rig.reader.getState()).toMatchObject({ phase: "noVoices", voices: [] });
    rig.reader.next();
    expect(rig.speech.take()).toEqual([]);
    rig.speech.list = [voiceOption("native:en")];
    rig.reader.checkAgain();
    await finishSpeaking(rig.speech);
    expect(phases).toEqual(["loading", "noVoices", "loading", "idle", "idle", "speaking", "idle"]);
    expect(rig.speech.take()[0]).toBe("Row 2.");
  });

  it("reads with the default voice when the chosen one is gone, and clears the notice once the setting changes", async () => {
    const rig = readerRig(THREE_ROWS, 1);
    rig.prefs.voice = "native:gone";
    rig.reader.start();
    await settle();
    expect(rig.reader.getState().notice).toBe("voiceGone");
    expect(rig.speech.said[0]).toMatchObject({ text: "Row 2.", voice: null });
    rig.prefs.voice = "web:a";
    rig.reader.prefsChanged();
    expect(rig.reader.getState().notice).toBeNull();
    rig.reader.repeat();
    await settle();
    expect(rig.speech.current).toMatchObject({ text: "Row 2.", voice: "web:a" });
  });
});

describe("moving", () => {
  it("reads a colour step at a time: four presses read the steps, the tail, then the next row", async () => {
    const rig = await started(0, "color");
    expect(rig.speech.take()).toEqual(["Row 1.", "3 White."]);
    expect(await presses(rig, "next", "next", "next", "next")).toEqual([
      ["2 Navy."],
      ["4 Red."],
      ["9 in all.", "End of Row 1."],
      ["Row 2.", "5 Navy."],
    ]);
    expect(rig.reader.getState()).toMatchObject({ row: 1, step: 0, atEnd: false });
  });

  it("ends the last row's colour steps with the last-line sentence, and stays on it", async () => {
    const rig = await started(2, "color");
    rig.speech.take();
    expect(await presses(rig, "next", "next", "next")).toEqual([
      ["1 Navy."],
      ["2 in all.", "End of Row 3.", "That was the last row."],
      ["That was the last row."],
    ]);
    expect(rig.view.goTo).toEqual([]);
  });

  it("goes back a step, then from step 0 to the row before read from its head, and repeats on the first row", async () => {
    const rig = await started(1, "color");
    rig.speech.take();
    expect(await presses(rig, "next", "back", "back", "back")).toEqual([
      ["5 in all.", "End of Row 2."],
      ["5 Navy."],
      ["Row 1.", "3 White."],
      ["Row 1.", "3 White."],
    ]);
    expect(await presses(rig, "next", "back")).toEqual([["2 Navy."], ["3 White."]]);
    expect(rig.reader.getState()).toMatchObject({ row: 0, step: 0 });
  });

  it("moves through the view's own next when it has one, and says the last-line sentence on its last row", async () => {
    const rig = readerRig(THREE_ROWS, 1, { ownNext: true });
    rig.reader.start();
    await finishSpeaking(rig.speech);
    rig.speech.take();
    rig.reader.next();
    await finishSpeaking(rig.speech);
    expect(rig.speech.take()).toEqual(["Row 3.", "1 White.", "1 Navy.", "2 in all.", "That was the last row."]);
    rig.reader.next();
    await finishSpeaking(rig.speech);
    expect(rig.speech.take()).toEqual(["That was the last row."]);
    expect([rig.view.nexts, rig.view.goTo]).toEqual([2, []]);
  });
});

describe("following the view", () => {
  it("shows the changed notice for an edited row and says nothing until Repeat; another row reads at once", async () => {
    const { reader, speech, view } = await started(0);
    speech.take();
    view.rows = [[[9, "Gold"]], ...THREE_ROWS.slice(1)];
    reader.onRowsChanged();
    await settle();
    expect(reader.getState()).toMatchObject({ phase: "idle", notice: "changed", row: 0, steps: 1, step: 0 });
    expect(speech.take()).toEqual([]);
    reader.repeat();
    await finishSpeaking(speech);
    expect(speech.take()).toEqual(["Row 1.", "9 Gold.", "9 in all."]);
    expect(reader.getState().notice).toBeNull();
    view.rows = [[[9, "Gold"]], [[5, "Cream"]], ...THREE_ROWS.slice(2)];
    reader.onRowsChanged();
    reader.onCurrentChanged(1);
    await finishSpeaking(speech);
    expect(speech.take()).toEqual(["Row 2.", "5 Cream.", "5 in all."]);
  });

  it("keeps to the last row when the rows under it are deleted, and recomputes isLast alone when its text is unchanged", async () => {
    const { reader, view } = await started(2);
    view.rows = THREE_ROWS.slice(0, 2);
    reader.onRowsChanged();
    expect(reader.getState()).toMatchObject({ row: 1, notice: "changed", line: "Row 2", isLast: true });
    reader.onCurrentChanged(1);
    view.rows = [...THREE_ROWS.slice(0, 2), [[2, "Red"]]];
    reader.onRowsChanged();
    expect(reader.getState()).toMatchObject({ row: 1, isLast: false });
  });

  it("does not read the row again when colours change from names to letters", async () => {
    const { reader, speech, prefs } = await started(0);
    speech.take();
    prefs.colors = "letters";
    reader.prefsChanged();
    reader.onCurrentChanged(0);
    await settle();
    expect(speech.take()).toEqual([]);
    reader.repeat();
    await finishSpeaking(speech);
    expect(speech.take()).toEqual(["Row 1.", "3 color A.", "2 color B.", "4 color C.", "9 in all."]);
  });

  it("shows the failed notice for a row that cannot be spoken", async () => {
    const rig = readerRig(THREE_ROWS, 0);
    rig.view.broken.add(1);
    rig.reader.start();
    await finishSpeaking(rig.speech);
    rig.reader.next();
    await finishSpeaking(rig.speech);
    expect(rig.reader.getState()).toMatchObject({ phase: "idle", row: 1, notice: "failed" });
  });

  it("marks a blurred window while on, and forgets the window once stopped", async () => {
    const { reader, window } = await started(0);
    window.dispatchEvent(new Event("blur"));
    expect(reader.getState().notice).toBe("blurred");
    window.dispatchEvent(new Event("focus"));
    expect(reader.getState().notice).toBeNull();
    reader.stop();
    window.dispatchEvent(new Event("blur"));
    expect(reader.getState()).toMatchObject({ phase: "off", notice: null });
  });
});

describe("speaking", () => {
  it("goes idle without a notice on a stopped answer, and with the failed notice on a rejected one", async () => {
    const rig = readerRig(THREE_ROWS, 0);
    rig.reader.start();
    await settle();
    rig.speech.current!.settle("stopped");
    await settle();
    expect(rig.reader.getState()).toMatchObject({ phase: "idle", notice: null });
    expect(rig.speech.take()).toEqual(["Row 1."]);
    rig.reader.repeat();
    await settle();
    rig.speech.current!.fail(new Error("no voices"));
    await settle();
    expect(rig.reader.getState()).toMatchObject({ phase: "idle", notice: "failed" });
    // speech made with nowhere to play it is told apart from a voice that failed
    rig.reader.repeat();
    await settle();
    rig.speech.current!.fail(new NoSoundOutputError("unavailable: create player: Connection refused"));
    await settle();
    expect(rig.reader.getState()).toMatchObject({ phase: "idle", notice: "noSound" });
  });

  it("resumes a pause from the start of the phrase in progress", async () => {
    const rig = readerRig(THREE_ROWS, 0);
    rig.reader.start();
    await settle();
    rig.speech.current!.settle("done");
    await settle();
    rig.speech.current!.settle("done");
    await settle();
    expect(rig.speech.current!.text).toBe("2 Navy.");
    rig.reader.togglePause();
    await settle();
    expect(rig.reader.getState().phase).toBe("paused");
    rig.speech.take();
    rig.reader.togglePause();
    await finishSpeaking(rig.speech);
    expect(rig.speech.take()).toEqual(["2 Navy.", "4 Red.", "9 in all."]);
    expect(rig.reader.getState().phase).toBe("idle");
  });

  it("lets no late answer touch the state after a stop, as when the panel's rows are no longer allowed", async () => {
    const rig = readerRig(THREE_ROWS, 0);
    const states: string[] = [];
    rig.reader.subscribe(() => states.push(rig.reader.getState().phase));
    rig.reader.start();
    await settle();
    const late = rig.speech.current!;
    rig.reader.stop();
    late.settle("done");
    await settle();
    expect(rig.reader.getState()).toMatchObject({ phase: "off", row: null, voices: [] });
    expect(states.at(-1)).toBe("off");
    expect(rig.speech.stops).toBe(1);
    expect(rig.speech.take()).toEqual(["Row 1."]);
  });

  it("says the sample sentence without a row, and the head and two steps with one", async () => {
    const rig = readerRig([], null);
    rig.reader.start();
    await settle();
    rig.reader.tryVoice("This is how your rows will sound.");
    await finishSpeaking(rig.speech);
    expect(rig.speech.take()).toEqual(["This is how your rows will sound."]);
    const { reader, speech } = await started(0);
    speech.take();
    reader.tryVoice("unused");
    await finishSpeaking(speech);
    expect(speech.take()).toEqual(["Row 1.", "3 White.", "2 Navy."]);
  });

  it("never hands markup to the voice", async () => {
    const rig = readerRig([[[2, "<b>Sky_blue</b>"]]], 0);
    rig.reader.start();
    await finishSpeaking(rig.speech);
    expect(rig.speech.take()).toContain("2 b Sky blue /b .");
  });
});

describe("echo guard", () => {
  it("hears its own words while speaking and for 1,200 ms after, never after that", async () => {
    const { reader, speech, clock } = readerRig([[[1, "next"]]], 0);
    expect([reader.voiceBusy(), reader.echoes("next")]).toEqual([false, false]);
    reader.start();
    await settle();
    speech.current!.settle("done");
    await settle();
    expect(speech.current!.text).toBe("1 next.");
    expect([reader.voiceBusy(), reader.echoes("Next!"), reader.echoes("ext"), reader.echoes(" ")]).toEqual([
      true,
      true,
      false,
      false,
    ]);
    await finishSpeaking(speech);
    const ended = clock.now;
    clock.now = ended + 1100;
    expect([reader.voiceBusy(), reader.echoes("the last row"), reader.echoes("next")]).toEqual([true, true, false]);
    clock.now = ended + 1300;
    expect([reader.voiceBusy(), reader.echoes("the last row")]).toEqual([false, false]);
  });
});
