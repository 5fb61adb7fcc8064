import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import {
  brandTermsInfo,
  exportChoiceProblem,
  FINISHED_REDESIGN_DEFAULT,
  garmentChecks,
  lotLookup,
  pagesToPrint,
  printLanguagePack,
  printPageRange,
  translatePrintEnglish,
  writtenPackageReason,
  type BuyerMark,
  type PrintDocument,
  type PrintPdfRequest,
  type PrintLanguageChoice,
  type PrintSettings,
  type RunPrepareOptions,
} from "../../print";
import { loadPrintFonts, type LoadedPrintFonts } from "../../print/fonts/load";
import type { ChartDocument, PaletteEntry } from "../../document";
import type { ColorCheckSettings } from "../../chart-tools";
import { Button, PrimaryButton, Spinner } from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import { exportDocumentsPdf, exportPdf, type ExportOutcome, type PdfExportContext } from "./export-job";
import { exportPicture, type PictureChoice } from "./picture-job";
import { brandWatermark, loadBrandLogo, printBrandOf, type BrandKit, type BrandLogoMeta } from "../../seller";
import { BrandGroup, type LoadedLogo } from "./BrandGroup";
import { inertWhile, MoreOptions } from "./MoreOptions";

import { PagePreview } from "./PagePreview";
import { PicturePreview } from "./PicturePreview";
import { usePreviewDocument } from "./preview-document";
import { PrintControls } from "./PrintControls";
import { usePrintRows, writeRowsInWorker, type WritePrintRows } from "./rows";
import { useDialogSettings } from "./dialog-settings";
import { useCoverPicture } from "./cover-picture";
import type { CoverPicture } from "./options/IncludeGroup";
import type { PageRangeState } from "./options/LayoutGroup";
import { OptionGroups } from "./options/OptionGroups";
import { stashLots } from "./options/rules";
import { printPages, type PrintOutcome, type SystemPrint } from "./print-job";
import { usePrintShortcut } from "./shortcut";
import { openingLanguage } from "./WrittenInChoice";
import { makingEssentialsOn } from "./choices";
import { companionDocuments, garmentPieceOf, piecePrint, type PiecePrint } from "./garment-piece";
import "./print-dialog.css";

export interface PrintDialogProps extends Omit<PdfExportContext, "tabName" | "tabPath"> {
  readonly doc: ChartDocument;
  readonly tabName: string;
  readonly tabPath: string | null;
  readonly locale: string;
  readonly showToast: (toast: ToastInput) => void;
  readonly reveal: ((path: string) => Promise<void>) | null;
  /** The system print path; on a host without one Print stays disabled and says why. */
  readonly systemPrint: SystemPrint | null;
  readonly onClose: () => void;
  /** Closes this dialog and opens the chart's time-lapse video dialog. */
  readonly onTimelapse?: () => void;
  /** Opens the shop pictures dialog; the print dialog closes first. */
  readonly onShopPictures?: () => void;
  readonly t: Translate;
  /**
   * The user's brand kit as the dialog opens: its name and logo head the
   * pages, its terms, pattern number, version and shop go on the terms page,
   * and its watermark marks saved pictures.
   */
  readonly brandKit: BrandKit;
  /** Writes the brand kit edited here to the settings. */
  readonly onBrandKit: (kit: BrandKit) => void;
  /** Opens the settings dialog; this dialog has closed by then. */
  readonly onOpenSettings: () => void;
  /** Loads the print fonts; the program's own files unless a test says otherwise. */
  readonly loadFonts?: () => Promise<LoadedPrintFonts>;
  /**
   * Opens the buyer copies dialog with this dialog's request for the pages and, for a piece printed with its bust
   * companion, the builder of a copy's documents.
   */
  readonly onBuyerCopies: (input: PrintPdfRequest, buildDocuments?: (mark: BuyerMark) => PrintDocument[]) => void;
  /** Writes the chart's instruction rows; the preparation worker unless a test says otherwise. */
  readonly writeRows?: WritePrintRows;
  /** The remote switch that shows the finished look's edges and drape; with it the cover may show the finished piece. */
  readonly finishedRedesign?: boolean;
  /** The remote colour-check settings the colour note counts hard pairs with. */
  readonly colorCheckSettings?: ColorCheckSettings;
  /** Closes the dialog and opens the colour check; the dialog has stored its settings by then. */
  readonly onCheckColors?: () => void;
  /**
   * The dye lots the stash records for a palette colour (joined by ", ", ""
   * for none); given only while some yarn of the stash has dye lots.
   */
  readonly lotOf?: (entry: PaletteEntry) => string;
  /** Every readable piece of the tab's garment, for a garment tab. */
  readonly garmentPieces?: readonly ChartDocument[];
  /** The line every page of a garment piece carries (the pattern maker's notice), while that notice is on. */
  readonly noticeLine?: string | null;
}

const PREVIEW_TABS = ["pages", "picture"] as const;
type PreviewTab = (typeof PREVIEW_TABS)[number];

const hasChartPages = (doc: PrintDocument) => doc.pages.some((page) => page.kind === "chart");

interface Job {
  readonly kind: "print" | "pdf" | "picture";
  readonly done: number;
  readonly total: number;
  readonly controller: AbortController;
}

/** The stored logo, loaded again whenever the brand kit names another one. */
function useBrandLogo(meta: BrandLogoMeta | null): LoadedLogo {
  const key = meta ? `${meta.name}\0${meta.type}\0${meta.bytes}` : "";
  const [loaded, setLoaded] = useState<{ readonly key: string; readonly picture: LoadedLogo } | null>(null);
  useEffect(() => {
    let live = true;
    void loadBrandLogo(meta).then((picture) => live && setLoaded({ key, picture: { state: "done", picture } }));
    return () => {
      live = false;
    };
  }, [key]); // eslint-disable-line react-hooks/exhaustive-deps
  return loaded?.key === key ? loaded.picture : { state: "loading" };
}

/**
 * The print dialog of the active chart: settings beside a live preview of
 * the pages, Save PDF and Print. Settings are stored in the chart as one
 * undoable step when the dialog closes or an export starts, and only when
 * they changed; closing cancels a running export.
 */
export function PrintDialog(props: PrintDialogProps) {
  const { doc, t, locale, onClose, log, tabName } = props;
  // The brand kit is the application's: edits here are written to the settings at once and drawn from this copy.
  const [brandKit, setBrandKit] = useState(props.brandKit);
  const editBrandKit = (kit: BrandKit) => {
    setBrandKit(kit);
    props.onBrandKit(kit);
  };
  const logo = useBrandLogo(brandKit.logo);
  const logoPicture = logo.state === "done" ? logo.picture : null;
  const brand = useMemo(() => printBrandOf(brandKit, logoPicture), [brandKit, logoPicture]);
  const info = useMemo(() => ({ ...brandTermsInfo(brandKit), title: tabName }), [brandKit, tabName]);
  // The dialog follows its chart: its direction is chosen here, and its print settings are stored from here.
  const revision = useSyncExternalStore(
    (onChange) => doc.subscribe(onChange),
    () => doc.revision,
  );
  const chart = doc.pattern;
  // The chart's rows are written for the dialog in the preparation worker, and again when its direction changes;
  // every preview build and export shares them. Until the first come the dialog says it is preparing.
  const rows = usePrintRows(chart, props.writeRows ?? writeRowsInWorker, log);
  // A garment piece carries making essentials only while its saved pieces still match a verified draft.
  const [checks] = useState(garmentChecks);
  // The garment's pieces stay the same documents while the dialog is open; only the shown one can change.
  const [garmentPieces] = useState(() => props.garmentPieces ?? null);
  const piece = useMemo(
    () => garmentPieceOf(chart, garmentPieces ?? [doc], checks),
    [chart, revision, garmentPieces, doc, checks], // eslint-disable-line react-hooks/exhaustive-deps
  );
  // A bust piece prints its companion's rows too: the packages with rows need both charts' rows written.
  const companionRows = usePrintRows(piece?.companion ?? null, props.writeRows ?? writeRowsInWorker, log);
  const written = piece?.companion && companionRows.written === null ? null : rows.written;
  const writtenReason = useMemo(
    () =>
      written
        ? (writtenPackageReason(chart, written) ??
          (piece?.companion && companionRows.written
            ? writtenPackageReason(piece.companion, companionRows.written)
            : null))
        : null,
    [chart, revision, written, piece, companionRows.written], // eslint-disable-line react-hooks/exhaustive-deps
  );
  // A corner-to-corner chart whose making method is not recorded prints its geometry in the notes instead.
  const missingMethod = exportChoiceProblem(chart);
  const includeGraphGeometry = chart.craft === "c2c" && missingMethod !== null;
  const garmentReason = piece && piece.check === null ? "print.exportChoice.garmentEssentialsUnavailable" : null;
  const packageReason = missingMethod ?? garmentReason;
  const {
    settings,
    change: setSettings,
    store: storeSettings,
  } = useDialogSettings(doc, revision, locale, written ? writtenReason !== null : null, t("print.history"));
  const includeMakingEssentials = settings !== null && makingEssentialsOn(settings, packageReason);
  // A verified piece printed with making essentials prints its own materials and, after its notes, its measurement sheet.
  const printedPiece = useMemo((): PiecePrint | "failed" | null => {
    if (!piece?.check || !includeMakingEssentials) return null;
    try {
      return piecePrint(chart, { ...piece, check: piece.check }, locale);
    } catch (error) {
      log.warn("print.prepare.failed", { error: String(error).slice(0, 120) });
      return "failed";
    }
  }, [chart, piece, includeMakingEssentials, locale, log]);
  const printedPattern = printedPiece && printedPiece !== "failed" ? printedPiece.pattern : chart;
  const printedInfo = useMemo(
    () => (printedPiece && printedPiece !== "failed" ? { ...info, notes: printedPiece.notes } : info),
    [info, printedPiece],
  );
  // Rows written for the saved chart no longer fit notes that changed: the builder writes the piece's own.
  const printedRows = printedPiece && printedPiece !== "failed" && printedPiece.notesChanged ? undefined : written;
  const isPiece = piece !== null;
  const { noticeLine } = props;
  const garmentNotes = useMemo(
    () =>
      isPiece
        ? {
            ...(noticeLine ? { noticeLine } : {}),
            requiredChartsNote: t("print.exportChoice.requiredCharts"),
            amountsUnavailableNote: t("print.sizes.yarnUnavailable"),
          }
        : null,
    [isPiece, noticeLine, t],
  );
  const finishedRedesign = props.finishedRedesign ?? FINISHED_REDESIGN_DEFAULT;
  const [coverChoice, setCoverChoice] = useState<CoverPicture>("finished");
  const cover = useCoverPicture(
    chart,
    finishedRedesign && coverChoice === "finished" && settings?.sections.cover === true,
  );
  // The stash's dye lots by palette key, when the stash has any for this chart's colours.
  const { lotOf } = props;
  const lots = useMemo(() => stashLots(chart, lotOf), [chart, revision, lotOf]); // eslint-disable-line react-hooks/exhaustive-deps
  const printedLots = lots && settings?.dyeLots && settings.sections.materials ? lots : null;
  const [fonts, setFonts] = useState<LoadedPrintFonts | "failed" | null>(null);
  const [pageIndex, setPageIndex] = useState(0);
  const [range, setRange] = useState<PageRangeState>({ mode: "all", from: 1, to: 1 });
  const [job, setJob] = useState<Job | null>(null);
  const [error, setError] = useState<{ readonly message: string; readonly retry: boolean } | null>(null);
  const [picture, setPicture] = useState<PictureChoice>({ look: "chart", size: "medium", format: "png" });
  const [tab, setTab] = useState<PreviewTab>("pages");
  const [more, setMore] = useState(false);
  // The document's language opens as the chart's instruction language when this build can print in it; it is the
  // dialog's own choice and is never written to the chart.
  const [opensIn] = useState(() => openingLanguage(chart));
  const [language, setLanguage] = useState<PrintLanguageChoice>(opensIn.value);
  const writtenIn = { value: language, unavailable: opensIn.unavailable, onChange: setLanguage };
  // The words of the chosen language for this chart; the worker makes the same from the request's choice and locale.
  const words = useMemo(
    () => printLanguagePack(translatePrintEnglish, locale, chart, language),
    [chart, revision, locale, language], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const jobRef = useRef<Job | null>(null);
  jobRef.current = job;

  useEffect(() => {
    let live = true;
    (props.loadFonts ?? loadPrintFonts)().then(
      (loaded) => live && setFonts(loaded),
      (reason: unknown) => {
        log.warn("print.fonts.failed", { error: String(reason) });
        if (live) setFonts("failed");
      },
    );
    return () => {
      live = false;
    };
  }, [log, props.loadFonts]);

  const previewRequest = useMemo(
    () =>
      fonts &&
      fonts !== "failed" &&
      settings &&
      written &&
      printedPiece !== "failed" &&
      logo.state === "done" &&
      cover !== undefined
        ? {
            pattern: printedPattern,
            settings,
            fonts: fonts.fonts,
            info: printedInfo,
            language: words,
            ...(printedRows ? { written: printedRows } : {}),
            ...garmentNotes,
            includeGraphGeometry,
            includeMakingEssentials,
            brand,
            coverPicture: cover,
            ...(printedLots ? { yarnLookup: lotLookup(printedLots) } : {}),
          }
        : null,
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [
      chart,
      revision,
      settings,
      fonts,
      printedPattern,
      printedInfo,
      printedPiece,
      printedRows,
      garmentNotes,
      words,
      written,
      includeGraphGeometry,
      includeMakingEssentials,
      brand,
      logo.state,
      cover,
      printedLots,
    ],
  );
  // A verified piece with its bust companion prints as the garment's documents of the two, numbered as one file.
  const companion = piece?.check && piece.companion && includeMakingEssentials ? piece.companion : null;
  // The documents of the piece and its companion; a buyer copy's carry its mark on every page and its title.
  const companionCopy = useMemo(() => {
    if (!companion || !piece?.check || !previewRequest) return null;
    const { written: _rows, ...base } = previewRequest;
    const check = piece.check;
    return (mark: BuyerMark | null): PrintDocument[] =>
      companionDocuments(
        chart,
        { check, companion },
        {
          settings: base.settings,
          locale,
          title: mark?.title ?? (chart.meta.title || tabName),
          coverPicture: base.coverPicture,
          inputFor: (pattern) => ({
            ...base,
            pattern,
            info: { ...info, title: pattern.meta.title },
            language: printLanguagePack(translatePrintEnglish, locale, pattern, language),
            ...(mark ? { buyerMark: mark } : {}),
          }),
        },
      );
  }, [companion, piece, previewRequest, chart, locale, tabName, info, language]);
  const garmentDocs = useMemo((): readonly PrintDocument[] | "failed" | null => {
    if (!companionCopy) return null;
    try {
      return companionCopy(null);
    } catch (error) {
      log.warn("print.garment.failed", { error: String(error).slice(0, 120) });
      return "failed";
    }
  }, [companionCopy, log]);
  const preview = usePreviewDocument(companion ? null : previewRequest, log);
  const single = preview.doc;
  // The pages shown, exported and printed: the single document's, or every page of the garment's documents.
  const docs: readonly PrintDocument[] | "failed" | null = companion
    ? garmentDocs
    : single === null || single === "failed"
      ? single
      : [single];
  const printDoc = docs === null || docs === "failed" ? docs : (docs.find(hasChartPages) ?? docs[0]);

  const pageCount = docs && docs !== "failed" ? docs.reduce((sum, one) => sum + one.pages.length, 0) : 0;
  const shownPage = Math.min(pageIndex, Math.max(0, pageCount - 1));
  const printed = printPageRange(pageCount, range.mode === "range" ? range : null);
  const ready =
    (companion ? garmentDocs !== null : preview.current) &&
    rows.current &&
    companionRows.current &&
    docs !== null &&
    docs !== "failed" &&
    printDoc !== null &&
    printDoc !== "failed" &&
    pageCount > 0 &&
    fonts !== null &&
    fonts !== "failed" &&
    settings !== null &&
    written !== null;

  const close = () => {
    jobRef.current?.controller.abort();
    storeSettings();
    onClose();
  };

  const finish = (
    outcome: ExportOutcome | PrintOutcome | Awaited<ReturnType<typeof exportPicture>>,
    kind: Job["kind"],
  ) => {
    if (outcome.kind === "cancelled") props.showToast({ message: t("print.cancelled") });
    else if (outcome.kind === "failed") setError({ message: outcome.message, retry: kind === "print" });
    else if (outcome.kind === "saved") {
      const { reveal } = props;
      const path = outcome.path;
      const name = props.files.basename(path) || path;
      const saved = t("finished" in outcome && outcome.finished ? "toast.savedFinishedPicture" : "toast.savedFile", {
        name,
      });
      const note = "note" in outcome && outcome.note ? ` ${outcome.note}` : "";
      props.showToast({
        message: saved + note,
        kind: "success",
        ...(reveal ? { action: { label: t("toast.show"), run: () => void reveal(path).catch(() => undefined) } } : {}),
      });
    }
  };

  const prepareRequest = (
    chosenSettings: PrintSettings,
    loaded: LoadedPrintFonts,
    writtenRows: NonNullable<typeof written>,
  ): PrintPdfRequest => ({
    pattern: printedPattern,
    settings: chosenSettings,
    fontBytes: loaded.bytes,
    info: printedInfo,
    locale,
    choice: language,
    creationDate: Date.now(),
    includeGraphGeometry,
    includeMakingEssentials,
    ...(printedRows ? { written: writtenRows } : {}),
    ...garmentNotes,
    ...(brand ? { brand } : {}),
    ...(cover ? { coverPicture: cover } : {}),
    ...(printedLots ? { lots: printedLots } : {}),
  });

  const buyerCopies = () => {
    if (jobRef.current || !ready) return;
    const input = prepareRequest(settings, fonts, written);
    close();
    props.onBuyerCopies(input, companionCopy ?? undefined);
  };

  const start = async (kind: Job["kind"]) => {
    if (jobRef.current || !ready) return;
    const { systemPrint } = props;
    if (kind === "print" && !systemPrint) return;
    setError(null);
    storeSettings();
    const controller = new AbortController();
    const progress = (done: number, total: number) => setJob((j) => (j === null ? j : { ...j, done, total }));
    const begun: Job = {
      kind,
      done: 0,
      total: kind === "print" ? pagesToPrint(docs, printed).length : pageCount,
      controller,
    };
    jobRef.current = begun;
    setJob(begun);
    const request = prepareRequest(settings, fonts, written);
    const options: RunPrepareOptions = {
      signal: controller.signal,
      onProgress: (p) => p.phase === "pages" && progress(p.done, p.total),
    };
    try {
      if (kind === "pdf" && companion)
        finish(
          await exportDocumentsPdf(props, docs, fonts.fonts, {
            creationDate: new Date(),
            lang: words.locale,
            signal: controller.signal,
            onProgress: progress,
          }),
          kind,
        );
      else if (kind === "pdf") finish(await exportPdf(props, request, options), kind);
      else if (kind === "picture")
        finish(
          await exportPicture(props, { pattern: chart, settings, fonts: fonts.fonts, info, language: words }, picture, {
            watermark: await brandWatermark(brandKit),
            signal: controller.signal,
            redesign: finishedRedesign,
          }),
          kind,
        );
      else if (systemPrint) {
        const printRange = range.mode === "range" ? range : null;
        finish(
          await printPages({ ...props, systemPrint }, docs, settings.paper, {
            range: printRange,
            signal: controller.signal,
            onProgress: progress,
          }),
          kind,
        );
      }
    } finally {
      jobRef.current = null;
      setJob(null);
    }
  };

  usePrintShortcut(() => void start("print"));

  const status = job
    ? `${t(job.kind === "print" ? "print.status.printing" : "print.status.saving")}${job.total > 1 ? ` ${job.done} of ${job.total}` : ""}`
    : null;
  const blocked = job !== null || !ready;
  const jobStatus = job ? (
    <span className="vq-print-dialog__status" role="status">
      <Spinner /> {status}
      {/* A picture is drawn in one step: there is no point between pages to stop at. */}
      {job.kind === "picture" ? null : (
        <Button onClick={() => job.controller.abort()}>{t("print.action.cancel")}</Button>
      )}
    </span>
  ) : null;
  const errorNotice = error ? (
    <p className="vq-print-dialog__error" role="alert">
      {error.message}
      {error.retry ? (
        <Button disabled={blocked} onClick={() => void start("print")}>
          {t("print.retry")}
        </Button>
      ) : null}
      <Button size="sm" onClick={() => setError(null)}>
        {t("print.error.dismiss")}
      </Button>
    </p>
  ) : null;
  const openSettings = () => {
    close();
    props.onOpenSettings();
  };
  const checkColors = () => {
    jobRef.current?.controller.abort();
    storeSettings();
    props.onCheckColors?.();
  };
  const moreFooter = (
    <>
      <Button icon="arrow-left" onClick={() => setMore(false)}>
        {t("print.more.back")}
      </Button>
      <PrimaryButton onClick={() => setMore(false)}>{t("print.more.done")}</PrimaryButton>
    </>
  );
  const footer = (
    <>
      {jobStatus}
      {props.onTimelapse ? (
        <Button
          icon="film"
          disabled={job !== null}
          onClick={() => {
            storeSettings();
            props.onTimelapse?.();
          }}
        >
          {t("print.action.timelapse")}
        </Button>
      ) : null}
      {props.onShopPictures ? (
        <Button
          icon="images"
          disabled={job !== null}
          onClick={() => {
            storeSettings();
            props.onShopPictures?.();
          }}
        >
          {t("print.action.shopPictures")}
        </Button>
      ) : null}
      <Button disabled={blocked} onClick={() => void start("picture")}>
        {t(picture.format === "jpeg" ? "print.action.saveJpeg" : "print.action.savePicture")}
      </Button>
      <Button disabled={blocked} onClick={buyerCopies}>
        {t("print.action.buyerCopies")}
      </Button>
      <Button disabled={blocked} onClick={() => void start("pdf")}>
        {t("print.action.pdf")}
      </Button>
      <PrimaryButton disabled={blocked || !props.systemPrint} onClick={() => void start("print")}>
        {t("print.action.print")}
      </PrimaryButton>
    </>
  );

  return (
    <DialogFrame
      title={`${t("print.title")} · ${garmentPieces ? tabName : chart.meta.title || tabName}`}
      size="xl"
      fill
      body="fit"
      onClose={close}
      closeLabel={t("action.close")}
      footer={more ? moreFooter : footer}
      className="vq-print-dialog"
    >
      {more ? (
        <MoreOptions title={t("print.more.title")} notice={errorNotice} status={jobStatus}>
          {settings ? (
            <OptionGroups
              doc={doc}
              revision={revision}
              settings={settings}
              onSettings={setSettings}
              shownDoc={printDoc && printDoc !== "failed" ? printDoc : null}
              previewDocs={docs && docs !== "failed" ? docs : []}
              pageCount={pageCount}
              range={range}
              onRange={setRange}
              lots={lots !== null}
              finishedRedesign={finishedRedesign}
              coverPicture={coverChoice}
              onCoverPicture={setCoverChoice}
              writtenReason={writtenReason ? t(writtenReason) : null}
              cellsPlural={piece ? t("noun.cellsPlural.garment") : null}
              writtenIn={writtenIn}
              colorCheckSettings={props.colorCheckSettings}
              onCheckColors={props.onCheckColors ? checkColors : undefined}
              t={t}
            />
          ) : null}
          <BrandGroup
            kit={brandKit}
            logo={logo}
            coverOn={settings?.sections.cover ?? false}
            onKit={editBrandKit}
            onOpenSettings={openSettings}
            t={t}
          />
        </MoreOptions>
      ) : null}
      <div className="vq-print-dialog__body" aria-hidden={more || undefined} ref={inertWhile(more)}>
        <section className="vq-print-dialog__preview" aria-label={t("print.preview.label")}>
          <div className="vq-print-dialog__tabs" role="tablist" aria-label={t("print.preview.label")}>
            {PREVIEW_TABS.map((name) => (
              <button key={name} type="button" role="tab" aria-selected={tab === name} onClick={() => setTab(name)}>
                {t(`print.preview.tab.${name}`)}
              </button>
            ))}
          </div>
          {piece && settings?.fillChartPages === undefined && !includeMakingEssentials ? (
            <p className="vq-print-dialog__notice" role="note">
              {t("print.exportChoice.savedLayout")}
            </p>
          ) : null}
          {more ? null : errorNotice}
          {tab === "picture" && previewRequest ? (
            <PicturePreview request={previewRequest} choice={picture} t={t} log={log} redesign={finishedRedesign} />
          ) : fonts === "failed" ? (
            <p>{t("print.error.fonts")}</p>
          ) : docs === "failed" || printedPiece === "failed" ? (
            <p>{t("print.error.preparation")}</p>
          ) : docs === null ? (
            <p>
              <Spinner /> {t("print.status.preparing")}
            </p>
          ) : pageCount === 0 ? (
            <p>{t("print.empty")}</p>
          ) : (
            <PagePreview docs={docs} pageIndex={shownPage} onPage={setPageIndex} t={t} />
          )}
          {tab === "picture" ? (
            <p className="vq-print-dialog__summary">{t(`print.picture.${picture.format}`)}</p>
          ) : ready ? (
            <p className="vq-print-dialog__summary">
              {t("print.summary", { pages: pageCount, paper: t(`print.paper.${settings.paper}`) })}
            </p>
          ) : null}
          {props.systemPrint ? null : <p className="vq-print-dialog__summary">{t("print.action.print.unavailable")}</p>}
          {printed.steer ? (
            <p className="vq-print-dialog__steer">
              {t("print.steer.compact", { count: printed.count })} — {t("print.steer")}{" "}
              <Button disabled={blocked} onClick={() => void start("pdf")}>
                {t("print.steer.pdf")}
              </Button>
            </p>
          ) : null}
        </section>
        {settings ? (
          <PrintControls
            settings={settings}
            writtenReason={packageReason ? t(packageReason) : writtenReason ? t(writtenReason) : null}
            pageCount={pageCount}
            range={range}
            onSettings={setSettings}
            onRange={setRange}
            picture={picture}
            onPicture={setPicture}
            finishedRedesign={finishedRedesign}
            onMore={() => setMore(true)}
            t={t}
          />
        ) : null}
      </div>
    </DialogFrame>
  );
}
