/* A stand-in for the ALSA sequencer, preloaded into Qtractor where the
   machine has no /dev/snd/seq (containers, CI). Qtractor refuses to run its
   session engine without a sequencer client; this answers the calls it makes
   on a sequencer handle as a client that exists but never hears or says
   anything: no other clients, no events in, events out dropped.

   Only the calls taking a handle are replaced. The *_sizeof, *_get_* and
   *_set_* helpers on info records work on the caller's memory and stay
   libasound's own. Every record is opaque here, so only pointers to them
   are declared: the library needs no ALSA headers to build. */

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef struct snd_seq snd_seq_t;
typedef struct snd_seq_event snd_seq_event_t;
typedef struct snd_seq_queue_status snd_seq_queue_status_t;
typedef struct snd_seq_queue_tempo snd_seq_queue_tempo_t;
typedef struct snd_seq_queue_timer snd_seq_queue_timer_t;
typedef struct snd_seq_remove_events snd_seq_remove_events_t;
typedef struct snd_seq_client_info snd_seq_client_info_t;
typedef struct snd_seq_port_info snd_seq_port_info_t;
typedef struct snd_seq_query_subscribe snd_seq_query_subscribe_t;
typedef struct snd_seq_port_subscribe snd_seq_port_subscribe_t;

enum { STANDIN_CLIENT_ID = 128 };

struct standin_seq
{
    int quiet_pipe[2]; /* both ends stay open, so the read end never turns readable */
    int next_port;
    int next_queue;
};

#define SEQ(handle) ((struct standin_seq*) (void*) (handle))

int snd_seq_open (snd_seq_t** handle, const char* name, int streams, int mode)
{
    (void) name; (void) streams; (void) mode;
    struct standin_seq* seq = calloc (1, sizeof *seq);
    if (seq == NULL || pipe (seq->quiet_pipe) != 0)
    {
        free (seq);
        return -ENOMEM;
    }
    *handle = (snd_seq_t*) (void*) seq;
    return 0;
}

int snd_seq_close (snd_seq_t* handle)
{
    close (SEQ (handle)->quiet_pipe[0]);
    close (SEQ (handle)->quiet_pipe[1]);
    free (SEQ (handle));
    return 0;
}

int snd_seq_client_id (snd_seq_t* handle) { (void) handle; return STANDIN_CLIENT_ID; }
int snd_seq_set_client_name (snd_seq_t* handle, const char* name) { (void) handle; (void) name; return 0; }

int snd_seq_create_simple_port (snd_seq_t* handle, const char* name, unsigned int caps, unsigned int type)
{
    (void) name; (void) caps; (void) type;
    return SEQ (handle)->next_port++;
}

int snd_seq_delete_simple_port (snd_seq_t* handle, int port) { (void) handle; (void) port; return 0; }
int snd_seq_alloc_queue (snd_seq_t* handle) { return SEQ (handle)->next_queue++; }
int snd_seq_free_queue (snd_seq_t* handle, int q) { (void) handle; (void) q; return 0; }

int snd_seq_control_queue (snd_seq_t* handle, int q, int type, int value, snd_seq_event_t* ev)
{
    (void) handle; (void) q; (void) type; (void) value; (void) ev;
    return 0;
}

int snd_seq_get_queue_status (snd_seq_t* handle, int q, snd_seq_queue_status_t* status) { (void) handle; (void) q; (void) status; return 0; }
int snd_seq_get_queue_tempo (snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) { (void) handle; (void) q; (void) tempo; return 0; }
int snd_seq_set_queue_tempo (snd_seq_t* handle, int q, snd_seq_queue_tempo_t* tempo) { (void) handle; (void) q; (void) tempo; return 0; }
int snd_seq_set_queue_timer (snd_seq_t* handle, int q, snd_seq_queue_timer_t* timer) { (void) handle; (void) q; (void) timer; return 0; }

int snd_seq_poll_descriptors_count (snd_seq_t* handle, short events) { (void) handle; (void) events; return 1; }

int snd_seq_poll_descriptors (snd_seq_t* handle, struct pollfd* pfds, unsigned int space, short events)
{
    if (space < 1)
        return 0;
    pfds[0].fd = SEQ (handle)->quiet_pipe[0];
    pfds[0].events = events;
    pfds[0].revents = 0;
    return 1;
}

int snd_seq_event_input (snd_seq_t* handle, snd_seq_event_t** ev) { (void) handle; *ev = NULL; return -EAGAIN; }
int snd_seq_event_input_pending (snd_seq_t* handle, int fetch) { (void) handle; (void) fetch; return 0; }
int snd_seq_event_output (snd_seq_t* handle, snd_seq_event_t* ev) { (void) handle; (void) ev; return 0; }
int snd_seq_event_output_direct (snd_seq_t* handle, snd_seq_event_t* ev) { (void) handle; (void) ev; return 0; }
int snd_seq_drain_output (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_input (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_drop_output (snd_seq_t* handle) { (void) handle; return 0; }
int snd_seq_remove_events (snd_seq_t* handle, snd_seq_remove_events_t* rmp) { (void) handle; (void) rmp; return 0; }

/* No other client, no port of anyone's: every look-up finds nothing. */
int snd_seq_query_next_client (snd_seq_t* handle, snd_seq_client_info_t* info) { (void) handle; (void) info; return -ENOENT; }
int snd_seq_query_next_port (snd_seq_t* handle, snd_seq_port_info_t* info) { (void) handle; (void) info; return -ENOENT; }
int snd_seq_query_port_subscribers (snd_seq_t* handle, snd_seq_query_subscribe_t* subs) { (void) handle; (void) subs; return -ENOENT; }
int snd_seq_get_any_client_info (snd_seq_t* handle, int client, snd_seq_client_info_t* info) { (void) handle; (void) client; (void) info; return -ENOENT; }
int snd_seq_get_any_port_info (snd_seq_t* handle, int client, int port, snd_seq_port_info_t* info) { (void) handle; (void) client; (void) port; (void) info; return -ENOENT; }
int snd_seq_get_port_info (snd_seq_t* handle, int port, snd_seq_port_info_t* info) { (void) handle; (void) port; (void) info; return 0; }
int snd_seq_set_port_info (snd_seq_t* handle, int port, snd_seq_port_info_t* info) { (void) handle; (void) port; (void) info; return 0; }
int snd_seq_subscribe_port (snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle; (void) sub; return -ENOENT; }
int snd_seq_unsubscribe_port (snd_seq_t* handle, snd_seq_port_subscribe_t* sub) { (void) handle; (void) sub; return -ENOENT; }
