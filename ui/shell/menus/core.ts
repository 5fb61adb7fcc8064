import type { AppCommandsCore } from "../app-commands";

/** The size templates the user owns (absent while that store is not built). */
export interface TemplatesSource {
  getSnapshot(): { readonly owned: readonly { readonly id: string; readonly name: string }[] };
}

/** The members of `core` the menus read (`AppCore` fits). */
export interface MenusCore
  extends Pick<AppCommandsCore, "registry" | "t" | "platform" | "settings" | "overlays" | "status" | "documents"> {
  readonly recents: { list(): readonly { readonly path: string; readonly name: string }[] };
  readonly templates?: TemplatesSource;
}
