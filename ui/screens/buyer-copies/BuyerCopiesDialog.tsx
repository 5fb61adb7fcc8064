import { useEffect, useMemo, useRef, useState } from "react";
import { FileServiceError } from "../../base/services/errors";
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import {
  printableBuyerText,
  printDocumentsPdf,
  printFontSetFromBytes,
  type BuyerCopiesRun,
  type BuyerMark,
  type PrintDocument,
  type PrintPdfRequest,
} from "../../print";
import { makeBuyerCopies, readBuyerCopyLog, type BuyerCopiesConfig, type BuyerMarkPlacement } from "../../seller";
import { Button, PrimaryButton, SegmentedControl, Spinner } from "../../shell/components";
import { DialogFrame, type ToastInput } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import { BuyerEntry, emptyRow } from "./BuyerEntry";
import { entryList, type EntryState } from "./entry";
import { LogOptions } from "./LogOptions";
import { localDate, MAIN_PLACEMENTS, mainPlacement } from "./placement";
import "./buyer-copies.css";

/** The open chart the copies are made of. */
export interface BuyerCopiesChart {
  readonly name: string;
  readonly path: string | null;
  readonly patternId: string;
}

export interface BuyerCopiesDialogProps {
  /** The print dialog's request for the chart's pages; none when opened from the File menu. */
  readonly input: PrintPdfRequest | undefined;
  readonly chart: BuyerCopiesChart;
  /** Starts a batch's copies of the input: each copy's PDF bytes by its mark, then closed when the batch ends. */
  readonly startCopies: (input: PrintPdfRequest) => BuyerCopiesRun;
  /** A copy's documents by its mark, for pages that are more than the input's one document; written on this thread. */
  readonly buildDocuments?: (mark: BuyerMark) => readonly PrintDocument[];
  readonly files: Pick<
    FilesGroup,
    | "pickFile"
    | "read"
    | "stat"
    | "pickExportFolder"
    | "existingInExportFolder"
    | "writeExportInFolder"
    | "releaseExportFolder"
    | "pickExportLocation"
    | "writeExport"
    | "basename"
    | "dirname"
  > & { readonly reveal: ((path: string) => Promise<void>) | null };
  readonly storage: Pick<StorageGroup, "readText" | "writeText" | "remove" | "keepAside">;
  readonly config: BuyerCopiesConfig;
  /** The interface's advanced mode offers every placement. */
  readonly advanced: boolean;
  readonly log: { info(event: string, fields?: Readonly<Record<string, unknown>>): void };
  readonly showToast: (toast: ToastInput) => void;
  readonly openPrint: () => void;
  readonly onClose: () => void;
  readonly t: Translate;
  readonly now?: () => Date;
}

const SAMPLE = { name: "Ann Reader", order: "1042" };

/** What went wrong, as the log may hold it: the error's kind, never its words (they can hold a buyer's name). */
const errorKind = (error: unknown): string =>
  error instanceof FileServiceError ? error.kind : error instanceof Error ? error.name : typeof error;

/**
 * The buyer copies dialog: buyers typed, pasted or read from an orders
 * file, where the visible line goes, and the batch with its progress, stop
 * and result. Closing the dialog stops a running batch after its copy.
 */
export function BuyerCopiesDialog(props: BuyerCopiesDialogProps) {
  const { t, input, config, chart } = props;
  const [entry, setEntry] = useState<EntryState>(() => ({ mode: "type", typed: [emptyRow()], pasted: "", file: null }));
  const [placement, setPlacement] = useState<BuyerMarkPlacement>("bottom");
  const [logCount, setLogCount] = useState<number | null>(null);
  const [running, setRunning] = useState<{ readonly done: number; readonly total: number } | null>(null);
  const [stoppedAfter, setStoppedAfter] = useState<number | null>(null);
  const [failed, setFailed] = useState(false);
  const cancel = useRef(false);

  useEffect(() => {
    let live = true;
    void readBuyerCopyLog(props.storage).then((entries) => live && setLogCount(entries.length));
    return () => {
      live = false;
    };
  }, [props.storage]);
  useEffect(
    () => () => {
      cancel.current = true;
    },
    [],
  );

  const fonts = useMemo(() => (input ? printFontSetFromBytes(input.fontBytes) : null), [input]);
  const hasGlyph = useMemo(() => (fonts ? (cp: number) => fonts.sans.hasGlyph(cp) : () => true), [fonts]);
  const list = entryList(entry);
  const count = list.buyers.length;
  const noPages = !input || !Object.values(input.settings.sections).some(Boolean);
  const tooMany = count > config.batchMax;
  const reason = noPages
    ? t("buyers.noPages")
    : count === 0
      ? t("buyers.none")
      : tooMany
        ? t("buyers.tooMany", { max: config.batchMax })
        : null;

  const nameNote = (name: string) => {
    const printed = printableBuyerText(name, hasGlyph);
    if (printed.simplified) return t("buyers.font", { name: name.trim() });
    return printed.shortened ? t("buyers.long") : null;
  };
  const sample = list.buyers[0] ?? SAMPLE;
  const printedName = printableBuyerText(sample.name, hasGlyph).text;
  const printedOrder = printableBuyerText(sample.order, hasGlyph).text.trim();
  const previewLine =
    placement === "hidden"
      ? "—"
      : printedOrder === ""
        ? t("buyers.preview.lineNoOrder", { name: printedName })
        : t("buyers.preview.line", { name: printedName, order: printedOrder });

  const make = async () => {
    if (!input || reason !== null || running) return;
    const title = input.pattern.meta.title.trim() || chart.name.trim() || t("sizes.untitled");
    setFailed(false);
    setStoppedAfter(null);
    cancel.current = false;
    setRunning({ done: 1, total: count });
    const { buildDocuments } = props;
    const copies: BuyerCopiesRun =
      buildDocuments && fonts
        ? {
            pdf: (mark) =>
              printDocumentsPdf(buildDocuments(mark), fonts, { creationDate: new Date(), lang: input.locale }),
            close: () => undefined,
          }
        : props.startCopies(input);
    try {
      const result = await makeBuyerCopies({
        buyers: list.buyers,
        placement,
        patternKey: input.pattern.id || title,
        title,
        fallbackTitle: t("sizes.untitled"),
        madeOn: localDate(props.now?.() ?? new Date()),
        makePdf: (mark) => copies.pdf(mark),
        files: props.files,
        storage: props.storage,
        folderTitle: t("buyers.pickFolder"),
        ...(chart.path ? { defaultFolder: props.files.dirname(chart.path) } : {}),
        onProgress: (done, total) => {
          setRunning({ done: Math.min(done + 1, total), total });
          setLogCount((n) => (n ?? 0) + 1);
        },
        cancelled: () => cancel.current,
      });
      if (!result) return;
      props.log.info("buyers.made", { made: result.made, total: result.total, stopped: result.stopped, placement });
      if (result.stopped) return setStoppedAfter(result.made);
      const { reveal } = props.files;
      const folder = result.folder;
      props.showToast({
        message: t("buyers.done", { count: result.made, folder: props.files.basename(folder) || folder }),
        kind: "success",
        ...(reveal
          ? { action: { label: t("buyers.showInFolder"), run: () => void reveal(folder).catch(() => undefined) } }
          : {}),
      });
      props.onClose();
    } catch (error) {
      props.log.info("buyers.failed", { error: errorKind(error) });
      setFailed(true);
      void readBuyerCopyLog(props.storage).then((entries) => setLogCount(entries.length));
    } finally {
      copies.close();
      setRunning(null);
    }
  };

  const close = () => {
    cancel.current = true;
    props.onClose();
  };

  const footer = (
    <>
      {running ? (
        <>
          {/* Room for the longest count from the start, so nothing in the footer moves or wraps as it grows
              and a Stop aimed a copy earlier still lands. */}
          <span
            className="vq-buyers__status vq-buyers__status--running"
            role="status"
            style={{
              minInlineSize: `calc(${t("buyers.making", { done: running.total, total: running.total }).length}ch + 2em)`,
            }}
          >
            <Spinner /> {t("buyers.making", running)}
          </span>
          <Button onClick={() => (cancel.current = true)}>{t("buyers.stop")}</Button>
        </>
      ) : (
        <span className="vq-buyers__status">
          {t("buyers.count", { count })} · {t("buyers.saveTo")}
        </span>
      )}
      <Button onClick={close}>{t("buyers.cancel")}</Button>
      <PrimaryButton
        disabled={reason !== null || running !== null}
        title={reason ?? undefined}
        onClick={() => void make()}
      >
        {t("buyers.make", { count })}
      </PrimaryButton>
    </>
  );

  return (
    <DialogFrame
      title={t("buyers.title")}
      description={t("buyers.lede")}
      size="md"
      onClose={close}
      closeLabel={t("action.close")}
      footer={footer}
      className="vq-buyers"
    >
      <div className="vq-buyers__body">
        {noPages ? (
          <div className="vq-buyers__panel" data-kind="info" role="status">
            <p>{t("buyers.noPages")}</p>
            <Button
              onClick={() => {
                close();
                props.openPrint();
              }}
            >
              {t("buyers.backToPrint")}
            </Button>
          </div>
        ) : null}
        {failed ? (
          <p className="vq-buyers__panel" data-kind="error" role="alert">
            {t("buyers.saveFailed")}
          </p>
        ) : null}
        {stoppedAfter !== null ? (
          <p className="vq-buyers__panel" data-kind="warning" role="alert">
            {t("buyers.stopped", { count: stoppedAfter })}
          </p>
        ) : null}
        <BuyerEntry
          state={entry}
          onState={setEntry}
          files={props.files}
          config={config}
          nameNote={nameNote}
          disabled={running !== null}
          t={t}
        />
        {tooMany ? (
          <p className="vq-buyers__panel" data-kind="warning" role="alert">
            {t("buyers.tooMany", { max: config.batchMax })}
          </p>
        ) : count > config.batchWarn ? (
          <p className="vq-buyers__note">{t("buyers.many")}</p>
        ) : null}
        <p className="vq-buyers__preview">
          {t("buyers.preview")} <span>{previewLine}</span>
        </p>
        <SegmentedControl
          label={t("buyers.placement")}
          options={MAIN_PLACEMENTS.map((p) => ({ value: p, label: t(`buyers.placement.${p}`) }))}
          value={mainPlacement(placement)}
          onChange={setPlacement}
        />
        <p className="vq-buyers__note">{t("buyers.honest")}</p>
        <LogOptions
          advanced={props.advanced}
          placement={placement}
          onPlacement={setPlacement}
          logCount={logCount}
          onLogCount={setLogCount}
          files={props.files}
          storage={props.storage}
          onFailed={() => setFailed(true)}
          showToast={(message) => props.showToast({ message })}
          disabled={running !== null}
          t={t}
        />
      </div>
    </DialogFrame>
  );
}
