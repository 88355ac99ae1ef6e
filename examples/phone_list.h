/* The phone list example's program, in C: phone_list_main() is its main
 * routine, run on the terminal by example_phone_list and headless by the
 * tests. */
#ifndef PHONE_LIST_H
#define PHONE_LIST_H

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the main menu until Quit or Esc, then writes "<n> entries" to
 * standard output and returns 0. */
int phone_list_main(void);

#ifdef __cplusplus
}
#endif

#endif
