import type { RevertEntry, TabNotice } from "../../app/manager";
import type { Os } from "../../base/services/types";
import { CHART_FILE_EXT, type Translate } from "../text";
import type { BannerKind } from "./Banner";
import { folderOfPath } from "./folder-of-path";

/** What a notice's button does; the bar turns each into a call. */
export type NoticeAction =
  | { readonly type: "chooseFolder" }
  | { readonly type: "dismiss" }
  | { readonly type: "checkUpdates" }
  | { readonly type: "updateDialog" }
  | { readonly type: "pickFile" }
  | { readonly type: "removeRecent"; readonly path: string }
  | { readonly type: "reportProblem" }
  | { readonly type: "openBackup"; readonly backup: RevertEntry }
  | { readonly type: "retrySave" }
  | { readonly type: "saveNow" }
  | { readonly type: "saveAs" }
  | { readonly type: "resolve"; readonly choice: "keepMine" | "loadOther" };

export interface NoticeButton {
  readonly label: string;
  readonly action: NoticeAction;
  readonly icon?: string;
  readonly disabled?: boolean;
}

export interface NoticeBanner {
  readonly kind: BannerKind;
  readonly alert: boolean;
  readonly dismissable: boolean;
  readonly title?: string;
  readonly body?: string;
  readonly buttons: readonly NoticeButton[];
}

export interface NoticeContext {
  readonly t: Translate;
  readonly os: Os;
  /** The tab's name (a chart's or PDF's). */
  readonly name: string;
  /** The chart's file, when it has one. */
  readonly path: string | null;
  readonly trackingLocked: boolean;
  readonly hasUpdater: boolean;
}

const warningAlert = (fields: Omit<NoticeBanner, "kind" | "alert" | "dismissable">): NoticeBanner => ({
  kind: "warning",
  alert: true,
  dismissable: false,
  ...fields,
});

/** The banner that tells the user about a tab's notice, with the actions that resolve it. */
export function noticeBanner(notice: TabNotice, c: NoticeContext): NoticeBanner {
  const { t } = c;
  const button = (key: string, action: NoticeAction, extra: Partial<NoticeButton> = {}): NoticeButton => ({
    label: t(key),
    action,
    ...extra,
  });
  switch (notice.kind) {
    case "folderBlocked": {
      const gone = notice.problem === "locationGone" || notice.problem === "notFound";
      const titleKey = gone
        ? "folder.blocked.gone"
        : c.os === "macos"
          ? "folder.blocked.macos"
          : "folder.blocked.noPermission";
      return warningAlert({
        title: t(titleKey, { folder: notice.folder }),
        body: t("folder.blocked.safe"),
        buttons: [button("folder.blocked.choose", { type: "chooseFolder" })],
      });
    }
    case "openFailed":
      return openFailedBanner(notice, c, button);
    case "saveFailed": {
      const folder = c.path ? folderOfPath(c.path) : null;
      // The system that refused is named: the one the program runs on.
      const why = notice.refusedBy === "app" ? "error.noPermission.why.app" : `error.noPermission.why.${c.os}`;
      const noPermission = notice.error === "noPermission";
      const title = saveFailedTitle(notice.error, folder, c);
      // A name too long or a folder in the chart's place stays so on a retry.
      const lasting = notice.error === "nameTooLong" || notice.error === "notAFile";
      const tryAgain = !lasting && (!noPermission || notice.refusedBy === "app");
      return warningAlert({
        title,
        ...(noPermission && folder ? { body: t(why) } : {}),
        buttons: [
          ...(tryAgain ? [button("action.tryAgain", { type: "retrySave" })] : []),
          button("action.saveElsewhere", { type: "saveAs" }),
        ],
      });
    }
    case "conflict":
      return warningAlert({
        title: t(notice.loadFailed ? "error.changedOutside.loadFailed" : "error.changedOutside", { name: c.name }),
        ...(c.trackingLocked ? { body: t("toast.trackingLocked") } : {}),
        buttons: [
          button("error.changedOutside.keepMine", { type: "resolve", choice: "keepMine" }),
          button(
            "error.changedOutside.loadOther",
            { type: "resolve", choice: "loadOther" },
            { disabled: c.trackingLocked },
          ),
        ],
      });
    case "broughtIn": {
      const values = { file: notice.fileName, cols: notice.cols, rows: notice.rows, colors: notice.colors };
      return {
        kind: "info",
        alert: false,
        dismissable: false,
        title:
          notice.checked > 0
            ? t("chartPhoto.result.summary", { ...values, checked: notice.checked })
            : t("chartPhoto.result.summaryNoChecks", values),
        body: t("chartPhoto.result.caution"),
        buttons: [button("action.ok", { type: "dismiss" })],
      };
    }
    case "readOnly": {
      const info = (fields: Pick<NoticeBanner, "title" | "body" | "buttons">): NoticeBanner => ({
        kind: "info",
        alert: false,
        dismissable: true,
        ...fields,
      });
      switch (notice.reason) {
        case "newerVersion":
          return info({
            title: t("shell.banner.newerFormat"),
            body: t("banner.newerVersion.body"),
            buttons: c.hasUpdater ? [button("banner.newerVersion.action", { type: "updateDialog" })] : [],
          });
        case "incompleteFile":
          return info({ body: t("shell.banner.incompleteFile"), buttons: [] });
        case "lockUnavailable":
          return info({ body: t("shell.banner.lockUnavailable"), buttons: [] });
        default:
          return info({ body: t("shell.banner.openElsewhere"), buttons: [] });
      }
    }
  }
}

function saveFailedTitle(error: string, folder: string | null, c: NoticeContext): string {
  const { t } = c;
  switch (error) {
    case "diskFull":
      return t("error.diskFull");
    case "locationGone":
    case "notFound":
      return t("error.locationGone", { name: c.name });
    case "noPermission":
      return folder ? t("error.noPermission.save", { name: c.name, folder }) : t("error.noPermission");
    case "nameTooLong":
      return t("error.nameTooLong", { name: c.name });
    case "notAFile":
      return t("error.notAFile", { name: c.name });
    default:
      return t("error.unexpected");
  }
}

/** What a chart the reader refused by name was refused for. */
const REFUSAL_BODIES = {
  tooLarge: "error.openTooLarge.body",
  gridTooLarge: "error.openGridTooLarge.body",
  paletteTooLarge: "error.openPaletteTooLarge.body",
  unsupportedArchive: "error.openUnsupportedArchive.body",
} as const;

function openFailedBanner(
  notice: Extract<TabNotice, { kind: "openFailed" }>,
  c: NoticeContext,
  button: (key: string, action: NoticeAction, extra?: Partial<NoticeButton>) => NoticeButton,
): NoticeBanner {
  const { t } = c;
  const name = notice.name;
  const other = button("error.openDamaged.other", { type: "pickFile" });
  const dismiss = (key: string) => button(key, { type: "dismiss" });
  switch (notice.reason) {
    case "notChart":
      return warningAlert({
        title: t("error.notChart", { ext: notice.ext || CHART_FILE_EXT }),
        buttons: [dismiss("action.ok")],
      });
    case "newerCraft":
      return {
        kind: "info",
        alert: false,
        dismissable: false,
        title: t("shell.error.newerCraft"),
        buttons: [
          button("shell.error.newerCraft.update", { type: "checkUpdates" }, { icon: "refresh-cw" }),
          dismiss("action.close"),
        ],
      };
    case "missing":
      return warningAlert({
        title: t("shell.error.openMissing", { name }),
        buttons: [
          button("start.recent.findIt", { type: "pickFile" }),
          button("start.recent.remove", { type: "removeRecent", path: notice.path }),
        ],
      });
    case "noPermission":
      return warningAlert({ title: t("shell.error.openNoPermission", { name }), buttons: [other] });
    case "tooLarge":
    case "gridTooLarge":
    case "paletteTooLarge":
    case "unsupportedArchive":
      return warningAlert({
        title: t("error.openDamaged.title", { name }),
        body: t(REFUSAL_BODIES[notice.reason]),
        buttons: [other],
      });
    case "unexpected":
      return {
        kind: "danger",
        alert: true,
        dismissable: false,
        title: t("error.unexpected"),
        buttons: [button("action.reportProblem", { type: "reportProblem" }), dismiss("action.close")],
      };
    default:
      return {
        kind: "danger",
        alert: true,
        dismissable: false,
        title: t("error.openDamaged.title", { name }),
        body: t("error.openDamaged.body"),
        buttons: [
          ...(notice.backup ? [button("error.openDamaged.backup", { type: "openBackup", backup: notice.backup })] : []),
          other,
        ],
      };
  }
}

/** The warning of a chart whose recovery copy could not be written. */
export function recoveryFailedBanner(t: Translate, lastRecoveryAt: number | null): NoticeBanner {
  const time =
    lastRecoveryAt === null
      ? null
      : new Date(lastRecoveryAt).toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });
  return warningAlert({
    title: t("recovery.writeFailed"),
    body: time ? t("recovery.lastGood", { time }) : t("recovery.noGoodCopy"),
    buttons: [
      { label: t("dialog.saveChanges.save"), action: { type: "saveNow" } },
      { label: t("action.saveElsewhere"), action: { type: "saveAs" } },
    ],
  });
}
