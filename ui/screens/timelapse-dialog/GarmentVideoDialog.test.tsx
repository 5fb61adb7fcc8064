// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { FINISHED_TEXT_EN } from "../pattern-maker/finished/text.en";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import type { GarmentScene } from "../../video/garment";
import { varsityJacketScene } from "../../video/garment/testing/scenes";
import { withPieceRows } from "../../video/garment-video/testing";
import { GarmentVideoDialog, type GarmentVideoScene } from "./GarmentVideoDialog";
import { handJob, standInHost } from "./testing";
import type { GarmentVideoServices } from "./services";
import { normaliseTimelapseSettings } from "./settings";
import { TIMELAPSE_DIALOG_TEXT_EN } from "./text.en";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});
beforeAll(() => {
  // jsdom draws nothing: the stage's canvas has no context.
  HTMLCanvasElement.prototype.getContext = () => null;
});

const TEXT: Readonly<Record<string, string>> = {
  ...TIMELAPSE_DIALOG_TEXT_EN,
  ...FINISHED_TEXT_EN,
  "a11y.dialogClose": "Close",
};
// The one plural the dialog shows, filled as the translator fills it.
const plural = (text: string, count: number) =>
  text.replace(/\{count, plural, one \{(.*?)\} other \{(.*?)\}\}/, (_, one: string, other: string) =>
    (count === 1 ? one : other).replace("#", String(count)),
  );
const t = (k: string, values?: Readonly<Record<string, unknown>>) =>
  plural(TEXT[k] ?? k, Number(values?.count)).replace(/\{(\w+)\}/g, (_, name: string) => String(values?.[name]));

const fonts = loadTestPrintFonts();
const jacket = withPieceRows(varsityJacketScene());
const built = (scene: GarmentScene, missing: readonly string[] = []): GarmentVideoScene => ({
  built: { scene, missing },
  loading: false,
  settingsOutOfRange: false,
});

function open({
  scene = built(jacket) as GarmentVideoScene,
  pick = "/videos/jacket.mp4" as string | null,
  betaBadge = null as string | null,
} = {}) {
  const jobs: (ReturnType<typeof handJob> & { progress: (done: number, total: number) => void })[] = [];
  const services: GarmentVideoServices = {
    loadFonts: () => Promise.resolve(fonts),
    loadLogos: () => Promise.resolve({}),
    checkEncoder: vi.fn(async () => true),
    startJob: vi.fn((_scene, _options, progress) => {
      const made = handJob();
      jobs.push({ ...made, progress });
      return made.job;
    }),
  };
  const host = standInHost(pick);
  const { files, showToast, log } = host;
  const view = (given: GarmentVideoScene) => (
    <GarmentVideoDialog
      scene={given}
      garmentName="Varsity jacket M"
      betaBadge={betaBadge}
      businessName=""
      hasLogo={false}
      settings={normaliseTimelapseSettings(undefined)}
      {...host}
      t={t}
      onClose={vi.fn()}
      openSettings={vi.fn()}
      services={services}
    />
  );
  const rendered = render(view(scene));
  return {
    services,
    files,
    showToast,
    log,
    jobs,
    rerender: (next: GarmentVideoScene) => rendered.rerender(view(next)),
  };
}

const saveButton = () => screen.getByRole<HTMLButtonElement>("button", { name: "Save video…" });
const ready = () => waitFor(() => expect(saveButton().disabled).toBe(false));
const slider = () => screen.getByRole<HTMLInputElement>("slider", { name: "Position" });
const EMPTY = "There are no pieces to show yet. Open or save the garment's pieces first.";

describe("the garment video dialog", () => {
  it.each([
    { name: "no scene", scene: { built: null, loading: false, settingsOutOfRange: false }, text: EMPTY },
    {
      name: "every piece missing",
      scene: built({
        ...jacket,
        placements: { ...jacket.placements, front: jacket.placements.front.map((p) => ({ ...p, missing: true })) },
      }),
      text: EMPTY,
    },
    {
      name: "pieces loading",
      scene: { built: null, loading: true, settingsOutOfRange: false },
      text: "Putting your pieces together",
    },
    {
      name: "settings out of range",
      scene: { built: null, loading: false, settingsOutOfRange: true },
      text: "This garment's saved settings are out of range. You can still view and print its charts.",
    },
  ])("$name: the stage says so, Save is disabled, no look and no Recording", async ({ scene, text }) => {
    const { services } = open({ scene });
    await waitFor(() => expect(services.checkEncoder).toHaveBeenCalled());
    expect(screen.getByText(text)).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
    expect(screen.queryByRole("radio", { name: "Finished look" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Recording" })).toBeNull();
  });

  it("plays the scene once it comes, with the note, and warns of one missing piece", async () => {
    const { rerender } = open({ scene: { built: null, loading: true, settingsOutOfRange: false } });
    expect(screen.queryByRole("slider")).toBeNull();
    rerender(built(jacket, ["pocket"]));
    await ready();
    expect(screen.getByText("Rows fill in crochet order, then the pieces join up. Drawn, not filmed.")).toBeTruthy();
    expect(screen.getByText("1 piece can't be found, so it is left out.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Pause" })).toBeTruthy();
    expect(screen.getByRole("timer").textContent).toBe("0:00 / 0:15");
  });

  it("the shape change checks the encoder again and builds the preview again at the new size", async () => {
    const { services } = open();
    await ready();
    expect(services.checkEncoder).toHaveBeenLastCalledWith(1080, 1920, 6_000_000, 30);
    fireEvent.change(slider(), { target: { value: "40" } });
    expect(slider().value).toBe("40");
    fireEvent.click(screen.getByRole("radio", { name: "Square" }));
    await waitFor(() => expect(services.checkEncoder).toHaveBeenLastCalledWith(1080, 1080, 6_000_000, 30));
    await waitFor(() => expect(slider().value).toBe("0"));
    expect(screen.getByText("MP4 · 1080 × 1080 · 15 s")).toBeTruthy();
  });

  it.each([1, 2, 4])("at playback speed %i× a tick steps that many frames", async (rate) => {
    const ticks = new Map<number, FrameRequestCallback>();
    let next = 0;
    vi.spyOn(performance, "now").mockReturnValue(1e6);
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((tick) => (ticks.set(++next, tick), next));
    vi.spyOn(window, "cancelAnimationFrame").mockImplementation((id) => void ticks.delete(id));
    const refresh = (now: number) =>
      act(() => {
        const due = [...ticks.values()];
        ticks.clear();
        due.forEach((tick) => tick(now));
      });
    open();
    await ready();
    refresh(1e6 + 40);
    fireEvent.click(screen.getByRole("radio", { name: `${rate}×` }));
    // The speed keeps the preview and its place.
    expect(slider().value).toBe("1");
    refresh(2e6);
    const start = Number(slider().value);
    // A refresh sooner than a frame's time (1000 / 30 ms) after the last step does not step; the next one does.
    refresh(2e6 + 10);
    expect(Number(slider().value)).toBe(start);
    refresh(2e6 + 50);
    expect(Number(slider().value)).toBe(start + rate);
  });

  it("a cancelled pick changes nothing; the suggested name is the garment's", async () => {
    const { services, files, showToast } = open({ pick: null });
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() =>
      expect(files.pickExportLocation).toHaveBeenCalledWith(
        expect.objectContaining({ kind: "mp4", suggestedName: "Varsity jacket M - coming together.mp4" }),
      ),
    );
    await ready();
    expect(services.startJob).not.toHaveBeenCalled();
    expect(showToast).not.toHaveBeenCalled();
    expect(screen.getByRole("button", { name: "Pause" })).toBeTruthy();
  });

  it("saves through the job: the bytes written after it, the size in the toast, the scene's pieces in the log", async () => {
    const { services, files, showToast, log, jobs } = open();
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(jobs).toHaveLength(1));
    expect(services.startJob).toHaveBeenCalledWith(
      jacket,
      expect.objectContaining({ shape: "vertical", seconds: 15, fps: 30, speed: "speedsUp", bitrate: 6_000_000 }),
      expect.any(Function),
    );
    expect(screen.getByText("Making your video… 0%")).toBeTruthy();
    act(() => jobs[0].progress(45, 450));
    expect(screen.getByText("Making your video… 10%")).toBeTruthy();
    await act(async () => jobs[0].resolve(new Uint8Array(3_200_000)));
    await waitFor(() =>
      expect(showToast).toHaveBeenCalledWith(expect.objectContaining({ message: "Video saved (3.2 MB)." })),
    );
    expect(files.writeExport).toHaveBeenCalledWith("/videos/jacket.mp4", expect.any(Uint8Array));
    expect(log.info).toHaveBeenCalledWith("pm.timelapse.saved", {
      shape: "vertical",
      seconds: 15,
      fps: 30,
      bytes: 3_200_000,
      frames: 450,
      pieces: jacket.pieces.length,
    });
  });

  it("closing stops a running job: no file, the stopped toast", async () => {
    const { files, showToast, jobs } = open();
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(jobs).toHaveLength(1));
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(jobs[0].job.cancel).toHaveBeenCalled();
    await waitFor(() => expect(showToast).toHaveBeenCalledWith({ message: "Stopped. No video was saved." }));
    expect(files.writeExport).not.toHaveBeenCalled();
  });

  it.each([
    ["Beta", true],
    [null, false],
  ])("the title's beta badge %s", (betaBadge, shown) => {
    open({ betaBadge, scene: { built: null, loading: false, settingsOutOfRange: false } });
    const title = screen.getByRole("heading", { level: 2 });
    expect(title.textContent).toBe(shown ? "Watch it come together Beta" : "Watch it come together ");
  });
});
