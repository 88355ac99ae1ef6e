/* The screen every outside project shows: a framed window, a menu and a
 * form. Key script: Down, Enter (the menu's "Save"), then "ann" and Enter
 * (the form's name field). */
#ifndef CONSUMER_SCENE_H
#define CONSUMER_SCENE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the menu's tag (2 for "Save"); leaves the answers on the screen:
 * row 14 "Chosen: Save", row 15 "Name: Ann". */
int scene_main(void);

#ifdef __cplusplus
}
#endif

#endif
