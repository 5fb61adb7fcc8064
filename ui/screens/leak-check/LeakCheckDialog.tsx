import { useEffect, useState, type DragEvent, type ReactNode } from "react";
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import {
  MAX_CHECK_FILE,
  readBuyerCopyLog,
  unreadableCheck,
  type BuyerCopyLogEntry,
  type CheckedCopy,
} from "../../seller";
import { Button, Disclosure, PrimaryButton, Spinner } from "../../shell/components";
import { SERVICE_ORIGIN } from "../../shell/help-links";
import { suspendDrops } from "../../shell/intake";
import type { AppLog } from "../../shell/log";
import { DialogFrame } from "../../shell/overlays";
import type { Translate } from "../../shell/text";
import "./leak-check.css";

export interface LeakCheckDialogProps {
  readonly files: Pick<FilesGroup, "pickFile" | "read" | "stat">;
  readonly storage: Pick<StorageGroup, "readText">;
  /** Checks one file's bytes against the copies log (in its own worker, with a deadline). */
  readonly check: (bytes: Uint8Array, log: readonly BuyerCopyLogEntry[]) => Promise<CheckedCopy>;
  /** The remote `buyerCopies` settings' help address; the empty text when there is none. */
  readonly helpUrl: string;
  readonly openUrl: (url: string) => void;
  readonly copyText: (text: string) => Promise<boolean>;
  readonly showToast: (toast: { readonly message: string; readonly kind?: "success" | "info" }) => void;
  readonly log: Pick<AppLog, "info" | "warn">;
  readonly locale: string;
  readonly onClose: () => void;
  readonly t: Translate;
}

/** The help button opens only an https page of the product's own site, whatever the remote settings say. */
export function isProductSiteUrl(url: string): boolean {
  try {
    const parsed = new URL(url);
    return parsed.protocol === "https:" && parsed.host === SERVICE_ORIGIN && !parsed.username && !parsed.password;
  } catch {
    return false;
  }
}

/** A "YYYY-MM-DD" date as a local date at noon in the user's locale; anything else as it is. */
export function shownDate(date: string, locale: string): string {
  const parts = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  if (!parts) return date;
  const at = new Date(Number(parts[1]), Number(parts[2]) - 1, Number(parts[3]), 12);
  if (Number.isNaN(at.getTime()) || at.getDate() !== Number(parts[3])) return date;
  const style = { day: "numeric", month: "short", year: "numeric" } as const;
  try {
    return at.toLocaleDateString(locale, style);
  } catch {
    // A locale tag the web view does not know (a bare "C" under a minimal session) falls back to its own.
    return at.toLocaleDateString(undefined, style);
  }
}

interface ShownMark {
  readonly name: string;
  readonly order: string;
  readonly madeOn: string;
}

/** The reading's own mark, else the copies log's entry, else none. */
const shownMark = (checked: CheckedCopy): ShownMark | null => checked.mark ?? checked.logged ?? null;

function headline(mark: ShownMark | null, locale: string, t: Translate): string | null {
  if (!mark) return null;
  const date = shownDate(mark.madeOn, locale);
  return mark.order
    ? t("leak.found", { name: mark.name, order: mark.order, date })
    : t("leak.foundNoOrder", { name: mark.name, date });
}

const placesLine = (checked: CheckedCopy, t: Translate) =>
  t("leak.places", { found: checked.findings.length, placed: checked.placedCount });

function ResultPanel({ checked, locale, t }: { checked: CheckedCopy; locale: string; t: Translate }): ReactNode {
  const mark = shownMark(checked);
  switch (checked.status) {
    case "found": {
      const gridOnly = checked.findings.every((f) => f.carrier === "grid");
      const logged = checked.logged;
      const title = headline(mark, locale, t);
      return (
        <div className="vq-leak__panel" data-kind="success" role="status">
          {title ? <p className="vq-leak__headline">{title}</p> : null}
          {gridOnly ? (
            <>
              <p>{t("leak.gridOnly")}</p>
              <p className="vq-leak__headline">
                {logged
                  ? t("leak.gridInLog", {
                      copyId: checked.copyId ?? "",
                      name: logged.name,
                      order: logged.order || "—",
                      date: shownDate(logged.madeOn, locale),
                    })
                  : t("leak.gridNotInLog", { copyId: checked.copyId ?? "" })}
              </p>
            </>
          ) : null}
          <p>{placesLine(checked, t)}</p>
          {gridOnly ? null : <p>{t(logged ? "leak.inLog" : "leak.notInLog")}</p>}
        </div>
      );
    }
    case "conflicting":
      return (
        <div className="vq-leak__panel" data-kind="warning" role="alert">
          <p className="vq-leak__headline">
            {t("leak.conflict", { name: mark?.name || "—", order: mark?.order || "—" })}
          </p>
          <Disclosure title={t("leak.conflict.detail")}>
            <ul className="vq-leak__places">
              {checked.findings.map((finding, i) => {
                const copy = t("leak.place.copy", { copyId: finding.copyId });
                const what = finding.mark ? `${finding.mark.name} · ${finding.mark.order || "—"} (${copy})` : copy;
                return <li key={i}>{t("leak.place.says", { place: t(`leak.place.${finding.carrier}`), what })}</li>;
              })}
            </ul>
          </Disclosure>
        </div>
      );
    case "notFound":
      return (
        <p className="vq-leak__panel" data-kind="info" role="status">
          {t(checked.source === "picture" ? "leak.notFoundScan" : "leak.notFound")}
        </p>
      );
    default:
      return (
        <p className="vq-leak__panel" data-kind="warning" role="alert">
          {t("leak.unreadable")}
        </p>
      );
  }
}

/** The leak check: a file chosen or dropped is read for its buyer mark and looked up in the copies log. */
export function LeakCheckDialog(props: LeakCheckDialogProps) {
  const { t, locale } = props;
  const [checking, setChecking] = useState<string | null>(null);
  const [checked, setChecked] = useState<CheckedCopy | null>(null);
  const [over, setOver] = useState(false);

  // While the dialog is open a file dropped beside the drop area is not opened as a chart or picture.
  useEffect(() => suspendDrops(), []);

  const run = async (name: string, bytes: () => Promise<Uint8Array | null>) => {
    setChecked(null);
    setChecking(name);
    const started = performance.now();
    let result: CheckedCopy;
    try {
      const data = await bytes();
      result = data ? await props.check(data, await readBuyerCopyLog(props.storage)) : unreadableCheck("pdf");
    } catch (error) {
      props.log.warn("leak.failed", { reason: error instanceof Error ? error.message : String(error) });
      result = unreadableCheck("pdf");
    }
    // Statuses and carriers only: names and orders stay out of the log.
    props.log.info("leak.checked", {
      status: result.status,
      source: result.source,
      carriers: result.findings.map((f) => f.carrier).join(","),
      inLog: result.logged !== null,
      ms: Math.round(performance.now() - started),
    });
    setChecking(null);
    setChecked(result);
  };

  const choose = async () => {
    const picked = await props.files.pickFile({
      title: t("leak.pickTitle"),
      filterName: t("leak.filter"),
      extensions: ["pdf", "png", "jpg", "jpeg", "webp", "bmp"],
      allFilesName: t("leak.all"),
    });
    if (!picked) return;
    await run(picked.name, async () => {
      const status = await props.files.stat(picked.path);
      return status && status.size <= MAX_CHECK_FILE ? props.files.read(picked.path) : null;
    });
  };

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setOver(false);
    const file = event.dataTransfer.files[0];
    if (!file || checking) return;
    void run(file.name, async () => (file.size <= MAX_CHECK_FILE ? new Uint8Array(await file.arrayBuffer()) : null));
  };
  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = checking ? "none" : "copy";
    setOver(true);
  };

  const copyDetails = async () => {
    if (!checked) return;
    const title = headline(shownMark(checked), locale, t);
    const lines = [
      ...(title ? [title] : []),
      ...(checked.copyId ? [`${t("buyers.log.h.copyId")}: ${checked.copyId}`] : []),
      placesLine(checked, t),
    ];
    if (await props.copyText(lines.join("\n"))) props.showToast({ message: t("leak.copied"), kind: "success" });
  };

  const help = isProductSiteUrl(props.helpUrl) ? props.helpUrl : null;
  const footer = (
    <>
      {checked && (checked.status === "found" || checked.status === "conflicting") ? (
        <Button onClick={() => void copyDetails()}>{t("leak.copy")}</Button>
      ) : null}
      {checked ? <Button onClick={() => void choose()}>{t("leak.again")}</Button> : null}
      <PrimaryButton onClick={props.onClose}>{t("leak.close")}</PrimaryButton>
    </>
  );

  return (
    <DialogFrame
      title={t("leak.title")}
      description={t("leak.lede")}
      size="md"
      onClose={props.onClose}
      closeLabel={t("leak.close")}
      footer={footer}
      className="vq-leak"
    >
      <div className="vq-leak__body">
        <div
          className="vq-leak__drop"
          data-over={over || undefined}
          onDragEnter={onDragOver}
          onDragOver={onDragOver}
          onDragLeave={() => setOver(false)}
          onDrop={onDrop}
        >
          {checking !== null ? (
            <p className="vq-leak__checking" role="status">
              <Spinner /> {t("leak.checking", { name: checking })}
            </p>
          ) : (
            <>
              <Button onClick={() => void choose()}>{t("leak.choose")}</Button>
              <span className="vq-leak__note">{t("leak.drop")}</span>
            </>
          )}
        </div>
        {checked ? <ResultPanel checked={checked} locale={locale} t={t} /> : null}
        <p className="vq-leak__note">{t("leak.honest")}</p>
        {help ? (
          <div>
            <Button onClick={() => props.openUrl(help)}>{t("leak.help")}</Button>
          </div>
        ) : null}
      </div>
    </DialogFrame>
  );
}
