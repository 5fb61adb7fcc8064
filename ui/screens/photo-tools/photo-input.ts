// Taking in a tool's photo: chosen in the system's picture dialog, dropped
// on the intake or pasted while the tool is open; its header and size
// checked before any of it is decoded, then decoded into the tool's
// working picture and a display picture.
import { useEffect, useRef, useState } from "react";
import type { FilesGroup } from "../../base/services/types";
import {
  isPictureFile,
  MAX_PICTURE_FILE_BYTES,
  PhotoDecodeError,
  pictureErrorText,
  pictureFileExtensions,
} from "../../photo/intake";
import {
  claimPictures,
  decodePicture,
  readDroppedFile,
  readPickedFile,
  suspendDrops,
  type DecodedPicture,
  type ReadFile,
} from "../../shell/intake";
import type { AppLog } from "../../shell/log";
import type { Translate } from "../../shell/text";

/** Longer side of the display picture. */
export const PHOTO_DISPLAY_SIDE = 1200;

export interface PhotoInputDeps {
  readonly t: Translate;
  readonly platform: string;
  readonly files: Pick<FilesGroup, "pickImage" | "stat" | "read">;
  readonly log: Pick<AppLog, "info" | "warn">;
  /** The picture decoder (the web view's by default). */
  readonly decode?: typeof decodePicture;
}

export interface PhotoInputOptions {
  /** Longer side of the working picture: 1600 pixels for a skein, 3000 for a swatch. */
  readonly workMaxSide: number;
  /** Told each photo taken in. */
  readonly onPhoto: (photo: DecodedPicture) => void;
}

export interface PhotoInput {
  /** A photo is being read or decoded. */
  readonly busy: boolean;
  /** Why the last photo could not be taken in; cleared by the next one. */
  readonly error: string | null;
  /** Asks for a photo with the system's picture dialog. */
  choose(): void;
  /** Takes a dropped or pasted file when it is a picture; anything else is left alone. */
  take(file: File): void;
}

/**
 * A tool's photo intake for as long as the tool is open: pictures pasted
 * meanwhile come to it, and files dropped beside its drop zone open
 * nothing. When photos come quickly, only the last one is taken.
 */
export function usePhotoInput(deps: PhotoInputDeps, options: PhotoInputOptions): PhotoInput {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const latest = useRef({ deps, options });
  latest.current = { deps, options };
  const ticket = useRef(0);
  const alive = useRef(true);

  const load = async (read: () => Promise<ReadFile | null>) => {
    const mine = ++ticket.current;
    const current = () => alive.current && mine === ticket.current;
    const { deps: d, options: o } = latest.current;
    setBusy(true);
    try {
      const file = await read();
      if (!file || !current()) return;
      const photo = await (d.decode ?? decodePicture)(file.bytes, file.name, {
        workMaxSide: o.workMaxSide,
        displayMaxSide: PHOTO_DISPLAY_SIDE,
      });
      if (!current()) return;
      setError(null);
      d.log.info("photoTools.photo", { width: photo.image.width, height: photo.image.height });
      latest.current.options.onPhoto(photo);
    } catch (failure) {
      if (!current()) return;
      d.log.warn("photoTools.refused", { kind: failure instanceof PhotoDecodeError ? failure.kind : "other" });
      setError(pictureErrorText(d.t, failure, d.platform));
    } finally {
      if (current()) setBusy(false);
    }
  };

  const take = (file: File) => {
    if (isPictureFile(file)) void load(() => readDroppedFile(file));
  };

  useEffect(() => {
    alive.current = true;
    const releaseDrops = suspendDrops();
    const releasePastes = claimPictures({ dialog: true, onPicture: (file) => take(file) });
    return () => {
      alive.current = false;
      releaseDrops();
      releasePastes();
    };
    // `take` reads the latest props through the ref.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return {
    busy,
    error,
    choose: () =>
      void load(async () => {
        const { t, files } = latest.current.deps;
        const picked = await files.pickImage({
          title: t("photoTools.choose"),
          filterName: t("photoTools.filter"),
          extensions: pictureFileExtensions,
          allFilesName: t("shell.openDialog.allFiles"),
          maxBytes: MAX_PICTURE_FILE_BYTES,
        });
        return picked ? readPickedFile(files, picked) : null;
      }),
    take,
  };
}
