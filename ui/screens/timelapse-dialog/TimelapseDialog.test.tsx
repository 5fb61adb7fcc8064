// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { setCells } from "../../document/commands/index";
import { chart, key } from "../../document/testing/fixtures";
import { recording } from "../../document/timelapse/testing";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { EncoderUnavailable } from "../../video";
import type { VideoServices } from "./services";
import { normaliseTimelapseSettings } from "./settings";
import { TIMELAPSE_DIALOG_TEXT_EN } from "./text.en";
import { handJob, standInHost } from "./testing";
import { TimelapseDialog } from "./TimelapseDialog";

afterEach(cleanup);
beforeAll(() => {
  // jsdom draws nothing: the stage's canvas has no context.
  HTMLCanvasElement.prototype.getContext = () => null;
});

const TEXT: Readonly<Record<string, string>> = {
  ...TIMELAPSE_DIALOG_TEXT_EN,
  "print.doc.previewCaption": "Digital preview",
  "a11y.dialogClose": "Close",
};
const t = (k: string, values?: Readonly<Record<string, unknown>>) =>
  (TEXT[k] ?? k).replace(/\{(\w+)\}/g, (_, name: string) => String(values?.[name]));

const fonts = loadTestPrintFonts();

function open({ painted = true, encoder = true, pick = "/videos/Owl.mp4" as string | null } = {}) {
  const r = recording(chart({ cols: 8, rows: 6 }));
  if (painted) {
    r.doc.execute(setCells([0, 1, 2], key(1)));
    r.tick();
  }
  const jobs: ReturnType<typeof handJob>[] = [];
  const progress: ((done: number, total: number) => void)[] = [];
  const services: VideoServices = {
    loadFonts: () => Promise.resolve(fonts),
    loadLogos: () => Promise.resolve({}),
    checkEncoder: vi.fn(async () => encoder),
    startJob: vi.fn((_source, _journal, _options, onProgress) => {
      const made = handJob();
      jobs.push(made);
      progress.push(onProgress);
      return made.job;
    }),
  };
  const host = standInHost(pick);
  const { files, showToast, log } = host;
  const onClose = vi.fn();
  const view = () => (
    <TimelapseDialog
      source={r.doc.pattern}
      name="Owl"
      recorder={r.recorder}
      businessName="Thistle & Loop"
      hasLogo={false}
      settings={normaliseTimelapseSettings(undefined)}
      {...host}
      t={t}
      onClose={onClose}
      openSettings={vi.fn()}
      services={services}
    />
  );
  const rendered = render(view());
  return { r, services, files, showToast, log, onClose, jobs, progress, rerender: () => rendered.rerender(view()) };
}

const saveButton = () => screen.getByRole<HTMLButtonElement>("button", { name: "Save video…" });
const ready = () => waitFor(() => expect(saveButton().disabled).toBe(false));

describe("the time-lapse dialog", () => {
  it("on a chart with an empty recording says recording starts now, and cannot save", async () => {
    const { services } = open({ painted: false });
    await waitFor(() => expect(services.checkEncoder).toHaveBeenCalled());
    expect(screen.getAllByText("Time-lapse records from now on.")).toHaveLength(2); // the stage and the notice
    expect(saveButton().disabled).toBe(true);
  });

  it("checks the encoder at the shape's full size, again when the shape changes", async () => {
    const { services } = open();
    await ready();
    expect(services.checkEncoder).toHaveBeenLastCalledWith(1080, 1920, 6_000_000, 30);
    fireEvent.click(screen.getByRole("radio", { name: "Square" }));
    await waitFor(() => expect(services.checkEncoder).toHaveBeenLastCalledWith(1080, 1080, 6_000_000, 30));
    expect(screen.getByText("MP4 · 1080 × 1080 · 15 s")).toBeTruthy();
  });

  it("without an encoder warns and keeps Save disabled", async () => {
    open({ encoder: false });
    await screen.findByText("Video can't be made on this computer yet.");
    expect(screen.getByText(/gstreamer1.0-plugins-bad/)).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
  });

  it("a cancelled pick starts nothing and says nothing", async () => {
    const { services, files, showToast } = open({ pick: null });
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(files.pickExportLocation).toHaveBeenCalled());
    expect(files.pickExportLocation).toHaveBeenCalledWith(
      expect.objectContaining({
        kind: "mp4",
        title: "Save video",
        suggestedName: "Owl – time-lapse.mp4",
        filterName: "Video (MP4)",
      }),
    );
    await ready();
    expect(services.startJob).not.toHaveBeenCalled();
    expect(files.writeExport).not.toHaveBeenCalled();
    expect(showToast).not.toHaveBeenCalled();
  });

  it("saves: progress in the footer, the file written after the job, the size in the toast, the log", async () => {
    const { files, showToast, log, jobs, progress } = open();
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(jobs).toHaveLength(1));
    act(() => progress[0](45, 300));
    expect(screen.getByText("Making your video… 15%")).toBeTruthy();
    expect(saveButton().disabled).toBe(true);
    expect(files.writeExport).not.toHaveBeenCalled();
    await act(async () => jobs[0].resolve(new Uint8Array(3_200_000)));
    await waitFor(() =>
      expect(showToast).toHaveBeenCalledWith(expect.objectContaining({ message: "Video saved (3.2 MB)." })),
    );
    expect(files.writeExport).toHaveBeenCalledWith("/videos/Owl.mp4", expect.any(Uint8Array));
    expect(log.info).toHaveBeenCalledWith("video.saved", {
      shape: "vertical",
      seconds: 15,
      fps: 30,
      look: "finished",
      bytes: 3_200_000,
      frames: 300,
      steps: 1,
    });
    expect(screen.getByText(/^MP4 · 1080 × 1920/)).toBeTruthy();
  });

  it.each([
    ["the footer's Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["closing the dialog", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
  ])("%s stops the job: no file, the stopped toast", async (_case, stop) => {
    const { files, showToast, jobs } = open();
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(jobs).toHaveLength(1));
    stop();
    expect(jobs[0].cancel).toHaveBeenCalled();
    await waitFor(() => expect(showToast).toHaveBeenCalledWith({ message: "Stopped. No video was saved." }));
    expect(files.writeExport).not.toHaveBeenCalled();
  });

  it("a job without an encoder marks video unavailable; other failures and failed writes show the save error", async () => {
    const { files, log, jobs } = open();
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(jobs).toHaveLength(1));
    await act(async () => jobs[0].reject(new EncoderUnavailable("no H.264")));
    await screen.findByText("Video can't be made on this computer yet.");
    expect(files.writeExport).not.toHaveBeenCalled();

    cleanup();
    const second = open();
    second.files.writeExport.mockRejectedValueOnce(new Error("disk full"));
    await ready();
    fireEvent.click(saveButton());
    await waitFor(() => expect(second.jobs).toHaveLength(1));
    await act(async () => second.jobs[0].resolve(new Uint8Array(10)));
    await screen.findByText("Couldn't save the video. Try another folder.");
    expect(second.log.warn).toHaveBeenCalledWith("video.failed", { error: "Error: disk full" });
    expect(log.warn).not.toHaveBeenCalledWith("video.failed", expect.anything());
  });

  it("deleting the recording empties it; the next edit starts again with a reveal of the chart", async () => {
    const { r, rerender } = open();
    await ready();
    fireEvent.click(screen.getByRole("button", { name: "Recording" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete this chart's recording" }));
    fireEvent.click(screen.getByRole("button", { name: "Delete recording" }));
    expect(screen.getAllByText("Time-lapse records from now on.")).toHaveLength(2);
    expect(saveButton().disabled).toBe(true);
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Delete this chart's recording" }).disabled).toBe(
      true,
    );
    r.doc.execute(setCells([5], key(2)));
    r.tick();
    rerender();
    expect(r.recorder.journal.steps.map((s) => s.kind)).toEqual(["reveal", "cells"]);
    await ready();
  });

  it("the recording switch pauses and resumes the recorder", async () => {
    const { r } = open();
    await ready();
    fireEvent.click(screen.getByRole("button", { name: "Recording" }));
    const toggle = screen.getByRole("switch", { name: "Record this chart's time-lapse" });
    expect(toggle.getAttribute("aria-checked")).toBe("true");
    fireEvent.click(toggle);
    expect(r.recorder.isPaused).toBe(true);
    expect(toggle.getAttribute("aria-checked")).toBe("false");
    fireEvent.click(toggle);
    expect(r.recorder.isPaused).toBe(false);
  });
});
