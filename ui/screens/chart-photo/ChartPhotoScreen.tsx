import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import {
  ChartImportError,
  createChartReadClient,
  type ChartRead,
  type ChartReadClient,
  type ChartReadRequestOptions,
} from "../../chart-read";
import { hiddenLineIds, libraryWithout } from "../../document/yarn-library";
import { closePdfDocument, ChartPdfError, type PdfDocument, type PdfPageEntry } from "../../pdf";
import { PhotoDecodeError, pictureErrorText } from "../../photo/intake";
import { Button, Icon, PrimaryButton, Spinner } from "../../shell/components";
import { useCore } from "../../shell/core";
import type { ChartPhotoItem } from "../../shell/intake";
import { CheckStep } from "./CheckStep";
import { cornersOf, GridStep, START_CORNERS, type Corners } from "./GridStep";
import { useKeyLabels } from "./key-labels";
import { KeyStep } from "./KeyStep";
import { openPdf, pageFrame, photoFrame, readJoinedPages, renderPage, type Frame } from "./load";
import { makeBroughtInChart } from "./make";
import { stepStates, workingCopyOf, type StepId, type WorkingCopy } from "./model";
import { PagesStep } from "./PagesStep";
import "./chart-photo.css";

export interface ChartPhotoScreenProps {
  readonly tabId: string;
  readonly source: ChartPhotoItem;
  readonly onBack: () => void;
  readonly onChooseAnother: () => void;
  /** Replaces the chart read client (tests). */
  readonly createClient?: () => ChartReadClient;
  /** Replaces the picture decoder (tests). */
  readonly decode?: (bytes: Uint8Array, name: string) => Promise<Frame>;
}

type Load =
  | { readonly kind: "loading" }
  | { readonly kind: "error"; readonly message: string }
  | { readonly kind: "ready" };

interface ReadState {
  readonly result: ChartRead;
  readonly frame: Frame;
  readonly options: ChartReadRequestOptions;
}

const PDF_ERROR_KEYS = {
  locked: "chartPhoto.pdf.error.locked",
  damaged: "chartPhoto.pdf.error.damaged",
  tooLarge: "chartPhoto.pdf.error.tooLarge",
  unexpected: "chartPhoto.pdf.error.unexpected",
} as const;

/** Waits this long after a change before reading again. */
const READ_DELAY_MS = 150;

/**
 * A photo or PDF of a printed chart becomes a new chart: the pages of a
 * PDF are chosen, the grid is found and can be set by its corners and
 * counts, the key is named and the unsure squares checked; the chart opens
 * in the start tab's place.
 */
export function ChartPhotoScreen(props: ChartPhotoScreenProps) {
  const core = useCore();
  const { t } = core;
  const { source } = props;
  const flags = useSyncExternalStore(core.remoteConfig.subscribe, () => core.remoteConfig.getSnapshot()).config.flags;
  const settings = flags.chartImport;
  const library = libraryWithout(hiddenLineIds(flags.yarnLibrary));
  const client = useMemo(() => (props.createClient ?? createChartReadClient)(), [props.createClient]);
  useEffect(() => () => client.terminate(), [client]);

  const [load, setLoad] = useState<Load>({ kind: "loading" });
  const [step, setStep] = useState<StepId>(source.kind === "pdf" ? "pages" : "grid");
  const [frame, setFrame] = useState<Frame | null>(null);
  const [pdf, setPdf] = useState<{ document: PdfDocument; pages: readonly PdfPageEntry[] } | null>(null);
  const [selected, setSelected] = useState<number[]>([]);
  const [options, setOptions] = useState<ChartReadRequestOptions>({ source: "photo" });
  const [corners, setCorners] = useState<Corners>(START_CORNERS);
  const [read, setRead] = useState<ReadState | null>(null);
  const [updating, setUpdating] = useState(false);
  const [error, setError] = useState<"noGrid" | "invalid" | null>(null);
  const [copy, setCopy] = useState<WorkingCopy | null>(null);
  const [busy, setBusy] = useState(false);
  const cornersMovedFor = useRef<Frame | null>(null);

  // Loading: redone when the source changes; leaving stops the thumbnails and closes the document.
  useEffect(() => {
    let alive = true;
    const abort = new AbortController();
    let held: PdfDocument | null = null;
    setLoad({ kind: "loading" });
    setFrame(null);
    setPdf(null);
    setRead(null);
    setCopy(null);
    setError(null);
    setCorners(START_CORNERS);
    setOptions({ source: "photo" });
    setStep(source.kind === "pdf" ? "pages" : "grid");
    const opened =
      source.kind === "pdf"
        ? openPdf(source.bytes, abort.signal).then((doc) => {
            held = doc.document;
            if (!alive) return;
            setPdf(doc);
            setSelected(doc.pages.length === 1 ? [0] : []);
          })
        : (props.decode ?? photoFrame)(source.bytes, source.name).then((decoded) => {
            if (alive) setFrame(decoded);
          });
    opened.then(
      () => {
        if (!alive) return;
        core.log.info("chartPhoto.opened", { kind: source.kind });
        setLoad({ kind: "ready" });
      },
      (failure: unknown) => {
        if (!alive) return;
        core.log.warn("chartPhoto.unreadable", { kind: source.kind });
        setLoad({ kind: "error", message: loadErrorText(failure) });
      },
    );
    return () => {
      alive = false;
      abort.abort();
      if (held) void closePdfDocument(held);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the source alone starts a load
  }, [source]);

  const loadErrorText = (failure: unknown): string => {
    if (failure instanceof ChartPdfError) return t(PDF_ERROR_KEYS[failure.reason]);
    if (failure instanceof PhotoDecodeError) return pictureErrorText(t, failure, core.platform);
    return t("error.photoUnreadable");
  };

  // Grid step reads: 150 ms after a change of frame or options; a newer change cancels the older read.
  useEffect(() => {
    if (step !== "grid" || !frame) return;
    let live = true;
    let job: number | null = null;
    setUpdating(true);
    setError(null);
    const timer = setTimeout(() => {
      const started = client.read(frame.data, frame.width, frame.height, options);
      job = started.job;
      started.done.then(
        (result) => {
          if (!live) return;
          setRead({ result, frame, options });
          setUpdating(false);
          if (cornersMovedFor.current !== frame) {
            cornersMovedFor.current = frame;
            setCorners(cornersOf(result.grid.corners, frame));
          }
        },
        (failure: unknown) => {
          if (!live) return;
          setRead(null);
          setUpdating(false);
          setError(failure instanceof ChartImportError && failure.kind === "noGrid" ? "noGrid" : "invalid");
        },
      );
    }, READ_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
      if (job !== null) client.cancel(job);
    };
  }, [client, step, frame, options]);

  useKeyLabels({
    ocr: core.services.ocr,
    on: step === "key" && settings.ocr,
    copy,
    frame,
    setCopy,
    log: core.log,
  });

  const current = read && read.frame === frame && read.options === options ? read.result : null;
  const colorName = (n: number) => t("chartPhoto.key.colorN", { n });
  const startCopy = (result: ChartRead) =>
    workingCopyOf({ kind: source.kind, name: source.name }, result, core.settings.get().lastCraft, colorName);

  const bringInPages = async () => {
    if (!pdf) return;
    const entries = selected.map((i) => pdf.pages[i]);
    setBusy(true);
    const jobs: number[] = [];
    try {
      if (entries.length === 1) {
        const page = await renderPage(pdf.document, entries[0]);
        cornersMovedFor.current = null;
        setFrame(pageFrame(page));
        setOptions({ source: "flat" });
        setStep("grid");
      } else {
        const joined = await readJoinedPages(client, pdf.document, entries, jobs);
        if (joined.unplaced > 0)
          core.overlays.showToast({
            message: t("chartPhoto.pages.someUnplaced", { n: joined.unplaced }),
            kind: "info",
          });
        setFrame(null);
        setCopy(startCopy(joined.read));
        setStep("key");
      }
    } catch {
      for (const job of jobs) client.cancel(job);
      setFrame(null);
      setRead(null);
      setError("invalid");
      setStep("grid");
    } finally {
      setBusy(false);
    }
  };

  const make = async () => {
    if (!copy) return;
    setBusy(true);
    try {
      await makeBroughtInChart(core, props.tabId, copy);
    } catch (failure) {
      core.log.error("chartPhoto.chartFailed", { message: String(failure).slice(0, 120) });
      core.overlays.showToast({ message: t("error.unexpected") });
    } finally {
      setBusy(false);
    }
  };

  const footer = () => {
    switch (step) {
      case "pages":
        return (
          <PrimaryButton disabled={selected.length === 0 || busy} onClick={() => void bringInPages()}>
            {t(selected.length > 1 ? "chartPhoto.pages.joinAndNext" : "chartPhoto.next.grid")}
          </PrimaryButton>
        );
      case "grid":
        return (
          <PrimaryButton
            disabled={!current || updating}
            onClick={() => {
              if (!current) return;
              setCopy(startCopy(current));
              setStep("key");
            }}
          >
            {t("chartPhoto.next.key")}
          </PrimaryButton>
        );
      case "key":
        return (
          <>
            <Button onClick={() => setStep("grid")}>{t("action.back")}</Button>
            <PrimaryButton onClick={() => setStep("check")}>{t("chartPhoto.next.check")}</PrimaryButton>
          </>
        );
      case "check":
        return (
          <>
            <Button onClick={() => setStep("key")}>{t("action.back")}</Button>
            <PrimaryButton disabled={busy} onClick={() => void make()}>
              {t("chartPhoto.open")}
            </PrimaryButton>
          </>
        );
    }
  };

  return (
    <div className="vq-screen vq-cphoto" data-step={step}>
      <header className="vq-screen__head">
        <Button variant="link" icon="chevron-left" onClick={props.onBack}>
          {t("action.back")}
        </Button>
        <h1 tabIndex={-1} data-view-heading>
          {t("chartPhoto.title")}
        </h1>
        {load.kind === "ready" && (
          <ol className="vq-cphoto__steps" aria-label={t("chartPhoto.steps")}>
            {stepStates(source.kind, step).map(({ id, state }, i) => (
              <li key={id} data-state={state} aria-current={state === "on" ? "step" : undefined}>
                <span className="vq-cphoto__step-number" aria-hidden="true">
                  {state === "done" ? <Icon name="check" /> : i + 1}
                </span>
                {t(`chartPhoto.step.${id}`)}
                {state === "done" && <span className="vq-visually-hidden">{t("chartPhoto.step.done")}</span>}
              </li>
            ))}
          </ol>
        )}
      </header>
      {load.kind === "loading" ? (
        <p className="vq-cphoto__status">
          <Spinner label={t("chartPhoto.loading")} /> {t("chartPhoto.loading")}
        </p>
      ) : load.kind === "error" ? (
        <div className="vq-cphoto__error" role="alert">
          <p>{load.message}</p>
          <div className="vq-cphoto__row">
            <PrimaryButton onClick={props.onChooseAnother}>{t("chartPhoto.chooseAnother")}</PrimaryButton>
            <Button onClick={props.onBack}>{t("action.back")}</Button>
          </div>
        </div>
      ) : (
        <>
          <div className="vq-cphoto__body">
            {step === "pages" && pdf && <PagesStep pages={pdf.pages} selected={selected} onSelected={setSelected} />}
            {step === "grid" && (
              <GridStep
                frame={frame}
                options={options}
                onOptions={setOptions}
                corners={corners}
                onCorners={setCorners}
                result={current}
                updating={updating && frame !== null}
                error={error}
                confirmBelow={settings.gridConfirmBelow}
                symbolBeta={settings.symbolPhoto}
                onChooseAnother={props.onChooseAnother}
              />
            )}
            {step === "key" && copy && <KeyStep copy={copy} onCopy={setCopy} library={library} ocr={settings.ocr} />}
            {step === "check" && copy && (
              <CheckStep
                copy={copy}
                onCopy={setCopy}
                frame={frame}
                hardToReadShare={settings.hardToReadShare}
                symbolBeta={settings.symbolPhoto}
                fromPdf={source.kind === "pdf"}
              />
            )}
          </div>
          <footer className="vq-cphoto__foot">
            <p className="vq-cphoto__note">{t("chartPhoto.rights")}</p>
            <div className="vq-cphoto__row">{footer()}</div>
          </footer>
        </>
      )}
    </div>
  );
}
